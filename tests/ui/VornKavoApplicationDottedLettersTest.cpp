// The dot of every "i" on the screen, in the running application's own labels: the catalog's address
// warning (beside a plain GTK label with the same text), the list of languages and the Services menu.

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSettingsSheet.hpp"
#include "kit/Design/VornLanguagePicker.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScreenCapture.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The shown label under `root` whose text contains `part`.
Gtk::Label* shownLabel(Gtk::Widget& root, const std::string& part) {
    // A label that is unmapped or reads otherwise does not end the search, because its children
    // are still walked below. The test is for a part of the text, so a label that says more than
    // `part` is found too.
    if (auto* label = dynamic_cast<Gtk::Label*>(&root);
        label && label->get_mapped() && label->get_text().raw().find(part) != std::string::npos)
        return label;
    // Depth first, in child order: with two matching labels the one earlier in the tree is
    // returned. The plain label added later in the test carries the warning's text and relies on
    // this, since it is inserted after the warning's box.
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = shownLabel(*child, part)) return found;
    return nullptr;
}

// Looks at the direct children of `holder` only, where a menu button keeps its popover. A popover
// that exists but is closed is not mapped and gives null, so callers read null as "not open yet".
Gtk::Popover* shownPopoverOf(Gtk::Widget& holder) {
    for (auto* child = holder.get_first_child(); child; child = child->get_next_sibling())
        if (auto* popover = dynamic_cast<Gtk::Popover*>(child); popover && popover->get_mapped()) return popover;
    return nullptr;
}

std::string dotless(std::string text) {
    std::string out;
    // Walking bytes is enough for UTF-8, as no byte of a multi-byte character equals 'i'. The
    // dotless letter takes two bytes, so "valid" grows from five bytes to six. A capital "I" stays
    // as it is.
    for (const char c : text) out += c == 'i' ? std::string("\u0131") : std::string(1, c);
    return out;
}

// How many separate groups of pixels tell `a` from `b` by more than antialiasing noise.
int groupsThatDiffer(const ScreenPixels& a, const ScreenPixels& b) {
    // Pictures of different sizes cannot be compared pixel by pixel. The -1 can equal no count of
    // letters, so the caller's expectation fails instead of reading past the smaller picture.
    if (a.width != b.width || a.height != b.height) return -1;
    const auto differs = [&](int x, int y) {
        const auto i = static_cast<std::size_t>(y) * a.width + x;
        // The three colour bytes are compared one at a time, and one that is more than 32 apart is
        // enough: 100 against 132 still counts as the same, 100 against 133 does not.
        for (const int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((a.rgb[i] >> shift) & 0xFF) - static_cast<int>((b.rgb[i] >> shift) & 0xFF)) >
                32)
                return true;
        return false;
    };
    // One flag per pixel, in the same row-by-row order as `rgb`, so that a pixel belongs to one
    // group at most.
    std::vector<bool> seen(a.rgb.size());
    int groups = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (seen[static_cast<std::size_t>(y) * a.width + x] || !differs(x, y)) continue;
            // A differing pixel that no earlier group reached starts a new one. The loop below
            // then marks everything connected to it before the scan goes on.
            ++groups;
            std::vector<std::pair<int, int>> open{{x, y}};
            // Pixels are marked when they are put on the stack, not when taken off; otherwise
            // several neighbours could each add the same pixel again.
            seen[static_cast<std::size_t>(y) * a.width + x] = true;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                // Diagonal neighbours join a group as well. Differences at (3,3) and (4,4) make
                // one group, those at (3,3) and (5,3) with nothing between them make two.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        // This must come before the index is computed: with nx = -1 the index
                        // would land on the last pixel of the row above.
                        if (nx < 0 || ny < 0 || nx >= a.width || ny >= a.height) continue;
                        const auto n = static_cast<std::size_t>(ny) * a.width + nx;
                        if (seen[n] || !differs(nx, ny)) continue;
                        seen[n] = true;
                        open.emplace_back(nx, ny);
                    }
            }
        }
    return groups;
}

// A step that counts the dots the screen shows on a label's i's: the label is drawn as it is and
// with every "i" made dotless, and what tells the two apart is the dots. The label gets its text back.
std::pair<std::string, Script::Step> dotsOn(const std::string& what, std::function<Gtk::Label*()> find) {
    // What the step remembers from one call to the next. It sits behind a shared pointer because
    // the step's closure is not mutable and copies of it must go on with the same state.
    struct Count {
        Gtk::Label* label = nullptr;
        std::string text;
        std::function<bool()> drawn;
        // The last picture taken of the current text, waiting for a second one that equals it.
        std::optional<ScreenPixels> settled;
        // The settled picture of the original text. Whether it is set tells the two passes apart:
        // empty while the dotted text is being captured, filled once the dotless text is.
        std::optional<ScreenPixels> dotted;
    };
    auto count = std::make_shared<Count>();
    return {"every i of " + what + " has its dot on the screen", [what, find = std::move(find), count] {
                auto& c = *count;
                // The label is looked up once and then kept, so it has to live until the step is
                // done. Looking it up again would fail in the second pass, when "Croatian" reads
                // "Croatıan" and no longer matches.
                if (!c.label) {
                    c.label = find();
                    if (!c.label) return false;
                    c.text = c.label->get_text();
                    c.drawn = afterFrames(*c.label, 3);
                }
                if (!c.drawn()) return false;
                const auto shown = screenPixelsOf(*c.label);
                if (!shown) return false;
                // A menu slides in: the label is looked at once two frames show it alike.
                if (!c.settled || c.settled->rgb != shown->rgb) {
                    // The first picture of each text always ends up here, having nothing to be
                    // compared with, so a text is accepted after two equal captures at the
                    // earliest.
                    c.settled = shown;
                    c.drawn = afterFrames(*c.label, 2);
                    return false;
                }
                if (!c.dotted) {
                    c.dotted = shown;
                    // Without this reset, a capture taken before the dotless text reached the
                    // screen would equal the old picture and pass for the dotless one.
                    c.settled.reset();
                    c.label->set_text(dotless(c.text));
                    c.drawn = afterFrames(*c.label, 2);
                    return false;
                }
                c.label->set_text(c.text);
                // The expected number comes from the label's whole text, not from the part it was
                // found by. "Previous Service" has two i's and needs two groups; if one dot is
                // missing on the screen, both pictures are alike there and only one group is left.
                EXPECT_EQ(groupsThatDiffer(*c.dotted, *shown), std::ranges::count(c.text, 'i'))
                    << what << ": \"" << c.text << "\"";
                return true;
            }};
}

// Writes what the screen shows of a window or a popover for a person to look at.
template <typename Shown>
std::pair<std::string, Script::Step> picture(std::function<Shown*()> window, const std::string& fileName) {
    return {"picture " + fileName, [window = std::move(window), fileName] {
                Shown* shown = window();
                return shown && tryWriteScreenCapture(*shown, artefactsDirectory() / fileName);
            }};
}

}  // namespace

// Drawn with cairo (the test display's OpenGL is a software rasterizer) and fully hinted, text lost
// the top row of its glyphs where a rounded corner clips it: "valıd", "Croatıan", "Prevıous Servıce".
TEST(VornKavoApplicationDottedLetters, EveryIKeepsItsDotInTheApplicationsLabelsAsInAPlainLabel) {
    TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {fixtureService("Mail", "http://127.0.0.1:9/mail", 0),
                                fixtureService("Team Chat", "http://127.0.0.1:9/chat", 1)});
    // Declared outside the function that builds the steps, because they hold it by reference and
    // run after that function has returned.
    Gtk::Label* plain = nullptr;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) -> Script::Steps {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = dynamic_cast<KavoMainView&>(*window->get_child());
        // Spelled out as a std::function, here and for the popovers below, so that `picture` can
        // deduce its template argument; a bare lambda would not allow that.
        const std::function<Gtk::Window*()> catalog = [&root] { return root.catalogSheet(); };
        const std::function<Gtk::Window*()> settings = [&root] { return root.settingsSheet(); };
        const auto warning = [catalog]() -> Gtk::Label* {
            return catalog() ? shownLabel(*catalog(), "valid https://") : nullptr;
        };
        const auto picker = [settings] { return settings() ? findWidget<VornLanguagePicker>(*settings()) : nullptr; };
        const std::function<Gtk::Popover*()> languageList = [picker]() -> Gtk::Popover* {
            return picker() ? shownPopoverOf(picker()->button()) : nullptr;
        };
        const auto inLanguageList = [languageList](const std::string& name) {
            return [languageList, name]() -> Gtk::Label* {
                return languageList() ? shownLabel(*languageList(), name) : nullptr;
            };
        };
        const std::function<Gtk::Popover*()> mainMenu = [&root] {
            return shownPopoverOf(root.header().mainMenuButton());
        };
        return {
            {"the window is shown", [window] { return window->get_mapped() && window->get_width() > 0; }},
            {"the catalog opens on the custom address",
             [&vm, catalog] {
                 // Asks for the catalog and yields false, so the button is looked for in a later
                 // call, when the sheet is there.
                 if (!catalog()) return vm.serviceAdding().sheets.showCatalog(), false;
                 auto* custom = buttonNamed(*catalog(), "Custom Web Service");
                 return custom && (click(*custom), true);
             }},
            {"adding the bare https:// is refused with a warning, and a plain label says the same beside it",
             [catalog, warning, &plain] {
                 // The button is clicked again on each call until the warning shows; only then is
                 // the plain label made, once.
                 if (!warning()) {
                     if (auto* add = buttonNamed(*catalog(), "Add to VornKavo")) click(*add);
                     return false;
                 }
                 // Below the warning's box, wrapped as the warning is, so that the warning keeps its width.
                 plain = Gtk::make_managed<Gtk::Label>(warning()->get_text());
                 plain->set_wrap(true);
                 auto* box = warning()->get_parent();
                 plain->insert_after(*box->get_parent(), *box);
                 return true;
             }},
            {"the form shows its end",
             [&plain] {
                 auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(
                     Glib::wrap(gtk_widget_get_ancestor(GTK_WIDGET(plain->gobj()), GTK_TYPE_SCROLLED_WINDOW)));
                 const auto scroll = scrolled->get_vadjustment();
                 // The furthest scroll position: with a content height of 900 and a page of 600 it
                 // is 300. It is set anew on each call, since the content grows once the added
                 // label is laid out.
                 scroll->set_value(scroll->get_upper() - scroll->get_page_size());
                 graphene_rect_t shown;
                 // The label's lower edge, measured from the top of the scrolled window, must lie
                 // within its height, or the screen capture would miss part of the text.
                 return plain->get_mapped() &&
                        gtk_widget_compute_bounds(GTK_WIDGET(plain->gobj()), GTK_WIDGET(scrolled->gobj()), &shown) &&
                        shown.origin.y + shown.size.height <= static_cast<float>(scrolled->get_height());
             }},
            dotsOn("the catalog's warning", warning),
            dotsOn("the plain label beside it", [&plain] { return plain && plain->get_mapped() ? plain : nullptr; }),
            picture(catalog, "dotted-letters-catalog.png"),
            {"the catalog closes", [&vm, catalog] { return vm.serviceAdding().sheets.dismissCatalog(), !catalog(); }},
            {"the language list opens in the settings",
             [&vm, settings, picker, languageList] {
                 if (!settings()) return vm.windowPanels().overlays.showSettings(), false;
                 dynamic_cast<KavoSettingsSheet&>(*settings()).select(KavoSettingsTab::languageCLI);
                 // The list is opened only once the picker is on the screen, and not again while
                 // it is open.
                 if (picker() && picker()->get_mapped() && !languageList()) picker()->button().popup();
                 return languageList() != nullptr;
             }},
            dotsOn("Croatian in the language list", inLanguageList("Croatian")),
            dotsOn("Finnish in the language list", inLanguageList("Finnish")),
            dotsOn("French in the language list", inLanguageList("French")),
            picture(languageList, "dotted-letters-language-list.png"),
            {"the settings close",
             [&vm, settings, picker] {
                 // The list is closed before the sheet that holds its button. On later calls the
                 // sheet may be gone, and the picker with it.
                 if (picker()) picker()->button().popdown();
                 return vm.presentation().dismissSettings(), !settings();
             }},
            {"the main menu opens on the Services menu",
             [&root, mainMenu] {
                 auto& button = root.header().mainMenuButton();
                 if (!mainMenu()) button.popup();
                 if (!mainMenu()) return false;
                 // Switches the open popover menu to its submenu by name. The label search accepts
                 // mapped labels only, so the step ends when the submenu is really shown.
                 g_object_set(mainMenu()->gobj(), "visible-submenu", "Services", nullptr);
                 return shownLabel(*mainMenu(), "Previous Service") != nullptr;
             }},
            dotsOn("the Services menu's Previous Service",
                   [mainMenu]() -> Gtk::Label* {
                       return mainMenu() ? shownLabel(*mainMenu(), "Previous Service") : nullptr;
                   }),
            picture(mainMenu, "dotted-letters-services-menu.png"),
            {"the main menu closes", [&root] { return root.header().mainMenuButton().popdown(), true; }},
        };
    });
    // An empty name means that no step failed; otherwise the message shows which one did.
    EXPECT_EQ(run.failedStep, "");
}
