/*
 * Starts the whole application on a temporary store and drives it through named steps that run in
 * order; a step that answers false is asked again. One test repeats the same tour of windows for a
 * list of language codes, checking label positions and saving pictures, and the other changes the
 * language while the application runs. The helpers take functions that find a window, not the
 * window itself, because sheets and menus appear only during the script. Environment variables,
 * user defaults and the store must be in place before runScripted, as the application starts from
 * them.
 */
#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoActiveServiceBar.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSettingsSheet.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Design/VornLanguageMenu.hpp"
#include "kit/Design/VornLanguagePicker.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The first shown label of `root` that is pushed past the edge of `window`; empty when every text fits. What
// scrolls sideways (a row of filter chips) may run past the edge on purpose.
std::string labelPastTheEdge(Gtk::Widget& root, Gtk::Widget& window) {
    // A scroller ends the search of its whole subtree unless its horizontal policy is NEVER, so a
    // list that scrolls only up and down still has its labels checked.
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(&root)) {
        Gtk::PolicyType horizontal{}, vertical{};
        scroller->get_policy(horizontal, vertical);
        if (horizontal != Gtk::PolicyType::NEVER) return "";
    }
    // Unmapped labels are passed over, since text that is not on screen has no place in the window
    // to be judged by.
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped() && !label->get_text().empty()) {
        graphene_rect_t bounds;
        // The bounds are taken in the window's coordinates, with one pixel of slack on either side
        // for rounding. In a window 400 wide, a label at 380 that is 21 wide ends at 401 and
        // passes; at 22 wide it ends at 402 and is reported. A label whose bounds cannot be
        // computed counts as fitting.
        if (gtk_widget_compute_bounds(root.gobj(), window.gobj(), &bounds) &&
            (bounds.origin.x < -1 || bounds.origin.x + bounds.size.width > window.get_width() + 1))
            return label->get_text();
    }
    // Goes depth first and stops at the first label found, so one run names one label even when
    // several are cut.
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto cut = labelPastTheEdge(*child, window); !cut.empty()) return cut;
    return "";
}

// A step that fails the test with the text of a label pushed past the window's edge.
std::pair<std::string, Script::Step> everyLabelInside(const std::string& what, std::function<Gtk::Window*()> window) {
    // The window is looked up when the step runs and is used without a null check, so a painted
    // step for the same window has to come before this one.
    return {"every label of the " + what + " lies inside it", [window = std::move(window), what] {
                Gtk::Window& shown = *window();
                const auto cut = labelPastTheEdge(shown, shown);
                // An expectation and not an assertion: a cut label fails the test, but the step
                // still counts as done and the script goes on to the later windows and pictures.
                EXPECT_EQ(cut, "") << "in the " << what;
                return true;
            }};
}

// Writes the picture of `window()` once a frame of it can be drawn.
template <typename Shown>
std::pair<std::string, Script::Step> picture(std::function<Shown*()> window, const std::string& fileName) {
    // The path is worked out when the step is built, the widget only when it runs. As in
    // everyLabelInside, the function must return a widget by then.
    return {"picture " + fileName, [window = std::move(window), file = artefactsDirectory() / fileName] {
                GdkTexture* texture = renderWidget(*window());
                // No texture means there is no frame to draw yet, so the step is asked again
                // instead of failing.
                if (!texture) return false;
                std::filesystem::create_directories(file.parent_path());
                EXPECT_TRUE(gdk_texture_save_to_png(texture, file.c_str()));
                // The texture comes with a reference that belongs to this step, which gives it
                // back once the file is written.
                g_object_unref(texture);
                return true;
            }};
}

// Done once `window()` exists and has drawn a few frames.
template <typename Shown>
Script::Step painted(std::function<Shown*()> window) {
    // The frame counter starts out empty and is kept between attempts, which is why the lambda is
    // mutable.
    return [window = std::move(window), frames = std::function<bool()>()]() mutable {
        Shown* shown = window();
        if (!shown || !shown->get_mapped()) return false;
        // Made only once the widget is mapped, and only once: a new counter at every attempt would
        // start again at ten frames and never run out.
        if (!frames) frames = afterFrames(*shown, 10);
        return frames();
    };
}

// A step that holds the header's own controls to the order a reader of `language` meets them (from the
// right in Arabic, Hebrew and Persian, so that the Feed button sits on its drawer's side) and the
// window's close button to the right, where the desktop puts it.
std::pair<std::string, Script::Step> headerInReadingOrder(KavoMainView& root, Gtk::Window& window,
                                                          VornLanguage language) {
    // Holds references to the main view and the window, so both must live until the script has
    // ended.
    return {"the header reads in the language's direction", [&root, &window, language] {
                auto& header = root.header();
                auto* brand = findWidget<Gtk::Label>(header, "kavo-header-brand");
                auto* close = findWidget<Gtk::Button>(window, "close");
                // A missing brand label or close button makes the step wait, so a header that
                // never gets them shows up as a failed step and not as a crash.
                if (!brand || !close) return false;
                // The horizontal middle of a widget in window coordinates: at x 100 with a width
                // of 40 it is 120. The brand and the close button are searched from different
                // roots, so they need this common axis to be compared.
                const auto middleOf = [&window](Gtk::Widget& widget) {
                    graphene_rect_t bounds;
                    EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(window.gobj()), &bounds));
                    return bounds.origin.x + bounds.size.width / 2;
                };
                const std::vector<std::pair<std::string, Gtk::Widget*>> reading{
                    {"brand", brand},
                    {"quick switcher", &header.quickSwitcherButton()},
                    {"feed", &header.feedButton()},
                    {"settings", &header.settingsButton()},
                    {"main menu", &header.mainMenuButton()}};
                // The sign lets one comparison serve both directions. Left to right, middles at 60
                // and then 300 give 1 * 240; right to left, middles at 900 and then 600 give -1 *
                // -300. Both are above zero, while equal middles fail.
                const float towardsTheEnd = language.isRTL() ? -1 : 1;
                for (std::size_t i = 1; i < reading.size(); ++i)
                    EXPECT_GT(towardsTheEnd * (middleOf(*reading[i].second) - middleOf(*reading[i - 1].second)), 0)
                        << reading[i].first << " after " << reading[i - 1].first;
                // No sign is applied here: the close button has to be the rightmost in either
                // direction, even where the header's own controls are mirrored.
                for (const auto& [name, control] : reading)
                    EXPECT_GT(middleOf(*close), middleOf(*control)) << "the close button beyond the " << name;
                return true;
            }};
}

// Carries no state of its own. The parameter is a language code, and each code gets its own
// temporary directory, server and application run.
class VornKavoApplicationLanguages : public ::testing::TestWithParam<const char*> {};

// The feed's cards, with emoji as chat pages send them.
std::vector<KavoNotificationItem> feedWithEmoji(const KavoServiceInstance& from) {
    std::vector<KavoNotificationItem> feed;
    const auto now = std::chrono::system_clock::now();
    // Only the first entry names std::pair. The element type of the list is deduced from it, and
    // the braced entries that follow convert to that type.
    for (const auto& [title, body] : {std::pair{"Ana", "Happy birthday! 🎂🎉🥳"},
                                      {"Team", "Release is out 🚀 great work 👏"},
                                      {"Sam", "See you at 7 ☕️ 😀"}}) {
        // The size is read before the push, so the items are numbered 1, 2 and 3. They share one
        // time, and the title and body that feedItem gave them are replaced afterwards.
        feed.push_back(workspace::feedItem(from, static_cast<int>(feed.size()) + 1, now));
        feed.back().title = title;
        feed.back().body = body;
    }
    return feed;
}

// The main window with the feed, its main menu, a toast with a count, the catalog sheet, the settings' CLI tab and
// the quick switcher in the language the user defaults name, as pictures for a person to judge: long German words,
// Japanese, Arabic, Hebrew and Persian from right to left, Russian counts, Hindi's joined letters.
TEST_P(VornKavoApplicationLanguages, ShowsTheWindowTheCatalogAndTheQuickSwitcherInTheChosenLanguage) {
    const std::string code = GetParam();
    // Dereferenced without a check, so every code in the suite below must be a raw value that
    // VornLanguage knows.
    const auto language = *VornLanguage::fromRawValue(code);
    TemporaryDirectory temp;
    // Comes before the first use of the user defaults, so that the language written next goes to
    // the temporary directory and not to the settings of whoever runs the test.
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, code));
    FixtureServer server;
    server.addPage("/inbox",
                   "<html><head><title>(3) Inbox</title></head><body style='background:#f4f7fb'></body></html>");
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Mail", server.url("/inbox"), 0);
    KavoSettings settings;
    settings.showUnifiedFeedDrawer = true;
    settings.rightPanelMode = KavoRightPanelMode::feed;
    // The second service needs no server: it points at port 9, which the web engine refuses to
    // load. Two services also make up the two rail rows that the first step waits for.
    writeStore(storeDirectory, {mail, fixtureService("Team Chat", "http://127.0.0.1:9/chat", 1)}, settings);
    {
        // The block ends this store before the application opens the same directory, and flush has
        // to succeed first, so that the feed is on disk by then.
        KavoPersistenceStore store(storeDirectory);
        store.saveNotificationFeed(feedWithEmoji(mail));
        ASSERT_TRUE(store.flush());
    }

    // Called with the running delegate, so the steps can hold on to its view model and window. The
    // return type is spelled out because a braced list gives a lambda nothing to deduce it from.
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) -> Script::Steps {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = dynamic_cast<KavoMainView&>(*window->get_child());
        // Declared as std::function and not auto: the templates painted and picture deduce their
        // widget type from it, which they could not do from a bare lambda.
        const std::function<Gtk::Window*()> mainWindow = [window] { return window; };
        const std::function<Gtk::Window*()> catalog = [&root] { return root.catalogSheet(); };
        const std::function<Gtk::Window*()> settingsSheet = [&root] { return root.settingsSheet(); };
        // The main menu's View menu, whose items show their shortcuts, opened from the main menu button.
        auto viewMenu = std::make_shared<Gtk::PopoverMenu*>(nullptr);
        // The menu is made by a later step, so the steps share a pointer to it. While it is
        // missing or not mapped this gives null, which painted takes as not ready.
        const std::function<Gtk::Popover*()> mainMenu = [viewMenu] {
            return *viewMenu && (*viewMenu)->get_mapped() ? *viewMenu : nullptr;
        };
        return {
            {"the window shows the rail in " + code,
             [&, window] {
                 // Checks that the language from the user defaults has reached the settings state,
                 // and waits until the window has a size and the rail both its rows.
                 return vm.settingsEditing().state.language.get() == language && window->get_width() > 0 &&
                        root.rail().rows().size() == 2;
             }},
            {"the window has painted", painted(mainWindow)},
            headerInReadingOrder(root, *window, language),
            everyLabelInside("window", mainWindow),
            picture(mainWindow, "language-" + code + "-window.png"),
            {"the main menu's View menu opens",
             [&root, viewMenu] {
                 auto& button = root.header().mainMenuButton();
                 button.popup();
                 button.popdown();
                 // Items count from zero, so View has to stay the fifth entry of the main menu;
                 // moving it means changing this number. The popover made from it is given its
                 // parent by hand, so the closing step has to unparent it.
                 const auto view = button.get_menu_model()->get_item_link(4, Gio::MenuModel::Link::SUBMENU);
                 *viewMenu = Gtk::make_managed<Gtk::PopoverMenu>(view);
                 (*viewMenu)->set_parent(button);
                 (*viewMenu)->popup();
                 return true;
             }},
            {"the View menu has painted", painted(mainMenu)},
            picture(mainMenu, "language-" + code + "-main-menu.png"),
            {"the View menu closes", [viewMenu] { return (*viewMenu)->unparent(), *viewMenu = nullptr, true; }},
            {"a toast tells a count",
             [&vm] {
                 // A count of 3 makes the plural visible: in Russian it takes another form than 1
                 // or 5 does.
                 vm.serviceAdding().toasts.showToast(toastWords("Hibernated 3 inactive service(s) to save RAM",
                                                                "3 pasif servis bellek tasarrufu için uyutuldu"),
                                                     "moon.stars.fill");
                 return true;
             }},
            {"the toast has painted", painted(mainWindow)},
            picture(mainWindow, "language-" + code + "-toast.png"),
            {"the settings open on the CLI tab",
             [&vm, settingsSheet] {
                 // The first attempt only asks for the sheet and answers false; a later one finds
                 // it and goes on to pick the tab.
                 if (!settingsSheet()) return vm.windowPanels().overlays.showSettings(), false;
                 dynamic_cast<KavoSettingsSheet&>(*settingsSheet()).select(KavoSettingsTab::languageCLI);
                 return true;
             }},
            {"the settings have painted", painted(settingsSheet)},
            everyLabelInside("settings sheet", settingsSheet),
            picture(settingsSheet, "language-" + code + "-settings-cli.png"),
            {"the settings close",
             [&vm, settingsSheet] { return vm.presentation().dismissSettings(), !settingsSheet(); }},
            {"the catalog sheet opens", [&vm] { return vm.serviceAdding().sheets.showCatalog(), true; }},
            {"the catalog sheet has painted", painted(catalog)},
            everyLabelInside("catalog sheet", catalog),
            picture(catalog, "language-" + code + "-catalog.png"),
            {"the catalog sheet closes", [&vm] { return vm.serviceAdding().sheets.dismissCatalog(), true; }},
            {"the quick switcher opens once the sheet has gone",
             [&vm, catalog] {
                 // The step before answers true as soon as it has asked the catalog to close, so
                 // the wait for the sheet to be gone happens here.
                 if (catalog()) return false;
                 // The call is a toggle, so it is made only while the switcher is hidden; a second
                 // call on a later attempt would close it again.
                 if (!vm.presentation().showQuickSwitcher().get()) vm.windowPanels().overlays.toggleQuickSwitcher();
                 return vm.presentation().showQuickSwitcher().get();
             }},
            {"the quick switcher has painted", painted(mainWindow)},
            everyLabelInside("quick switcher", mainWindow),
            picture(mainWindow, "language-" + code + "-quick-switcher.png"),
            faviconSearchesEnded(),
        };
    });
    // Empty when every step was done. Otherwise the comparison prints the name of the step that
    // the script got stuck on.
    EXPECT_EQ(run.failedStep, "");
}

// The code also ends the test's name, as in "/ja". GoogleTest takes only letters, digits and
// underscores there, so a code with a hyphen would need a name made from it.
INSTANTIATE_TEST_SUITE_P(InEveryScript, VornKavoApplicationLanguages,
                         ::testing::Values("de", "ja", "ar", "he", "fa", "ru", "hi"),
                         [](const auto& info) { return std::string(info.param); });

// A German interface on a desktop that writes German and English. GTK's own texts and key names follow the
// interface, which changes only through its one owner, from the settings' picker and from the View menu alike;
// a program the application starts keeps the desktop's languages.
TEST(VornKavoApplicationInterfaceLanguage, ChangesThroughItsOwnerWhileStartedProgramsKeepTheDesktopsLanguages) {
    TemporaryDirectory temp;
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    // A list in order of preference: German is what the interface should pick up, and the full
    // "de:en" is what a started program should still see.
    ScopedEnvironment desktop("LANGUAGE", "de:en");
    // The AI agents' registration script, and in place of the program that runs it one that writes down the
    // languages it was started with.
    ScopedEnvironment home("HOME", (temp.path() / "home").string());
    const auto script = temp.path() / "home" / "develop" / "Quillmere" / "VornKavo" / "scripts" / "install-agents.mjs";
    std::filesystem::create_directories(script.parent_path());
    // The stream is a temporary, so the file is written and closed at the end of this statement.
    std::ofstream(script) << "// registers the MCP server\n";
    const auto programs = temp.path() / "bin";
    const auto seen = temp.path() / "languages-seen";
    std::filesystem::create_directories(programs);
    // The shell expands LANGUAGE when the script runs, so the file records what the started
    // program was given. The output path is not quoted, so the temporary directory's path must
    // have no spaces.
    std::ofstream(programs / "node") << "#!/bin/sh\necho \"$LANGUAGE\" > " << seen.string() << "\n";
    // A file made through a stream is not executable, and without that permission it could not be
    // started as a program.
    std::filesystem::permissions(programs / "node", std::filesystem::perms::owner_all);
    // Put in front of the old value, so that this node is found first and other programs are still
    // found.
    ScopedEnvironment path("PATH", programs.string() + ":" + std::getenv("PATH"));
    const auto storeDirectory = temp.path() / "store";
    writeOneServiceStore(storeDirectory, {});
    // "none" stands for no kept choice at all, which keeps it apart from the stored word "system".
    const auto stored = [] { return VornUserDefaults::standard().string(VornLanguage::defaultsKey).value_or("none"); };

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) -> Script::Steps {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = dynamic_cast<KavoMainView&>(*window->get_child());
        // The tooltip shows two translations at once: the application's word for going back and
        // GTK's name for the Ctrl key.
        const auto backTooltip = [&root] {
            return VornTooltip::text(root.header().activeServiceBar().backButton()).raw();
        };
        return {
            {"the window speaks the desktop's first language, and GTK's key names with it",
             [&vm, backTooltip] {
                 return vm.settingsEditing().state.language.get() == VornLanguage::de &&
                        backTooltip() == "Zurück (Strg+[)";
             }},
            {"registering with the AI agents starts a program in the desktop's languages",
             [&vm, seen, asked = false]() mutable {
                 // Registers on the first attempt only; later attempts just look for the file, so
                 // the program is not started again each time.
                 if (!std::exchange(asked, true)) vm.settingsCommands().registerMCPAgents();
                 std::string languages;
                 // Until the program has written its line, the read leaves the string empty and
                 // the step waits. Reading with >> also drops the newline that echo adds.
                 std::ifstream(seen) >> languages;
                 return languages == "de:en";
             }},
            {"English is chosen in the settings' language picker",
             [&vm, &root] {
                 if (!root.settingsSheet()) return vm.windowPanels().overlays.showSettings(), false;
                 auto& sheet = dynamic_cast<KavoSettingsSheet&>(*root.settingsSheet());
                 sheet.select(KavoSettingsTab::languageCLI);
                 auto* picker = findWidget<VornLanguagePicker>(sheet);
                 // Activates the action with a string parameter, "s" being the GVariant format for
                 // one, as choosing the English entry would. With no picker, or no such action on
                 // it, the step is asked again.
                 return picker &&
                        gtk_widget_activate_action(GTK_WIDGET(picker->gobj()), VornLanguageMenu::actionName, "s", "en");
             }},
            {"the interface, GTK's key names and the kept choice are English",
             [&vm, backTooltip, stored] {
                 return vm.settingsEditing().state.language.get() == VornLanguage::en &&
                        backTooltip() == "Back (Ctrl+[)" && stored() == "en";
             }},
            {"the settings close", [&vm, &root] { return vm.presentation().dismissSettings(), !root.settingsSheet(); }},
            {"the system's language is chosen in the View menu",
             [window] { return chooseFromMainMenu(*window, "System Language (Deutsch)"); }},
            {"the interface follows the desktop again, and the kept choice says so",
             [&vm, backTooltip, stored] {
                 // The kept choice must be "system" and not "de": German is shown again because
                 // the desktop puts it first, not because it was chosen.
                 return vm.settingsEditing().state.language.get() == VornLanguage::de &&
                        backTooltip() == "Zurück (Strg+[)" && stored() == "system";
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

}  // namespace
