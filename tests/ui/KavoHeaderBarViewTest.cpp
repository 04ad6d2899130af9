/*
 * Shows the main window over a view model with test services and works its header as a user would.
 * Clicks and menu choices go in through the widgets, and the outcome is read from the view model,
 * from the recording pool, clipboard and URL opener, and from the labels and tooltips that follow.
 * A test prepares its services first, then builds the view model, then calls show(), which creates
 * the widgets. Later tests look at style colours, render nodes, pictures and the narrowest window.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app/Layout/KavoWindowSizing.hpp"
#include "app/Views/KavoActiveServiceBar.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoServiceEditSheet.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornSingleNodeBin.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornCreditsHeaderPill.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "ui/RenderNodeKinds.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// Reads one string attribute of a menu item. An attribute that is missing or not a string gives an
// empty text. The text is copied before the reference is dropped, because the characters belong to
// the variant.
std::string stringAttribute(const Glib::RefPtr<Gio::MenuModel>& menu, int index, const char* name) {
    GVariant* value = g_menu_model_get_item_attribute_value(menu->gobj(), index, name, G_VARIANT_TYPE_STRING);
    if (!value) return {};
    std::string text = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    return text;
}

// The labels of a menu model, sections flattened, each with its action name.
std::vector<std::pair<std::string, std::string>> menuItems(const Glib::RefPtr<Gio::MenuModel>& menu) {
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < menu->get_n_items(); ++i) {
        // A section is an item that links to another menu. Its items take its place in the list,
        // so positions in the result run on across sections.
        if (auto section = menu->get_item_link(i, Gio::MenuModel::Link::SECTION)) {
            auto nested = menuItems(section);
            items.insert(items.end(), nested.begin(), nested.end());
            continue;
        }
        items.emplace_back(stringAttribute(menu, i, "label"), stringAttribute(menu, i, "action"));
    }
    return items;
}

// Keeps the order of the menu, which the tests rely on when they take an entry by its position or
// the last one.
std::vector<std::string> labelsOf(const Glib::RefPtr<Gio::MenuModel>& menu) {
    std::vector<std::string> labels;
    for (const auto& item : menuItems(menu)) labels.push_back(item.first);
    return labels;
}

// Chooses the menu item with this label, as a click in the open menu does.
void choose(Gtk::Widget& owner, const Glib::RefPtr<Gio::MenuModel>& menu, const std::string& label) {
    // Walks the sections as menuItems does and activates the item whose label matches exactly. A
    // label that is not there activates nothing, so callers check the effect of their choice
    // afterwards.
    for (int i = 0; i < menu->get_n_items(); ++i) {
        if (auto section = menu->get_item_link(i, Gio::MenuModel::Link::SECTION)) {
            choose(owner, section, label);
            continue;
        }
        if (stringAttribute(menu, i, "label") != label) continue;
        // Read with no expected type, as a target may be of any type. It is null for an action
        // that takes none.
        GVariant* targetValue = g_menu_model_get_item_attribute_value(menu->gobj(), i, "target", nullptr);
        const auto name = stringAttribute(menu, i, "action");
        // The action is looked up from the owner upwards through its parents, so the owner must be
        // in the window that carries the action groups.
        EXPECT_TRUE(gtk_widget_activate_action_variant(owner.gobj(), name.c_str(), targetValue)) << label;
        if (targetValue) g_variant_unref(targetValue);
        return;
    }
}

// The menu item of an open popover menu that reads `label`.
Gtk::Widget* menuItem(Gtk::Widget& popover, const std::string& label) {
    // Searches depth first, since the rows lie several containers deep. GTK keeps the class of its
    // menu rows private, so they are recognised by the type's name.
    for (auto* child = popover.get_first_child(); child; child = child->get_next_sibling()) {
        if (G_OBJECT_TYPE(child->gobj()) == g_type_from_name("GtkModelButton") && containsLabel(*child, label))
            return child;
        if (auto* found = menuItem(*child, label)) return found;
    }
    return nullptr;
}

// The popover attached to `widget`, if one was made.
Gtk::Popover* popoverOf(Gtk::Widget& widget) {
    // Looks at direct children only: a popover is a child of the widget it is attached to. Null
    // means that none has been made yet.
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (auto* popover = dynamic_cast<Gtk::Popover*>(child)) return popover;
    return nullptr;
}

class KavoHeaderBarViewTest : public WorkspaceFixture {
protected:
    // Declared before the window, so it is destroyed after the window whose view was given it.
    SettingsSheetServices sheetServices;
    // Call this after make() or makeWithABC(), as the main view takes the view model by reference.
    // Most tests leave the main menu empty and the width at 1280.
    void show(Glib::RefPtr<Gio::MenuModel> mainMenu = Gio::Menu::create(), int width = 1280) {
        // Installed before the widgets are made, so the first layout already has the application's
        // sizes and colours.
        VornGlassStyle::install();
        window.add_css_class("vorn-window");
        window.set_default_size(width, 720);
        // Managed, so the window owns the view and root only points at it. The pointer is good
        // until TearDown destroys the window.
        root = Gtk::make_managed<KavoMainView>(*vm, KavoWebViewLookup(), std::move(mainMenu),
                                               sheetServices.with(scheduler));
        window.set_child(*root);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil([this] { return window.get_mapped(); }));
    }
    // Runs before the fixture's members are destroyed, so the widgets go while the view model they
    // refer to still exists.
    void TearDown() override { window.destroy(); }

    KavoHeaderBarView& header() { return root->header(); }
    KavoActiveServiceBar& bar() { return header().activeServiceBar(); }

    Gtk::Window window;
    KavoMainView* root = nullptr;
};

// With no services there is nothing to count and nothing selected, so these two parts hide while
// the six others stay.
TEST_F(KavoHeaderBarViewTest, WithoutServicesOnlyTheMemoryPillAndTheServiceBarAreMissing) {
    make();
    show();
    EXPECT_FALSE(header().memoryPill().get_visible());
    EXPECT_FALSE(bar().get_visible());
    // The casts give the list one element type, which the compiler could not deduce from the
    // different button classes.
    for (Gtk::Widget* control :
         {static_cast<Gtk::Widget*>(&header().quickSwitcherButton()), static_cast<Gtk::Widget*>(&header().bellButton()),
          static_cast<Gtk::Widget*>(&header().creditsPill()), static_cast<Gtk::Widget*>(&header().aiButton()),
          static_cast<Gtk::Widget*>(&header().feedButton()), static_cast<Gtk::Widget*>(&header().settingsButton())})
        EXPECT_TRUE(control->get_visible());
    // Signed out, the credits pill invites to connect.
    EXPECT_TRUE(containsLabel(header().creditsPill(), "Credits"));
    EXPECT_EQ(VornTooltip::text(header().creditsPill()).raw(), "Connect your quillmere.com shared credits wallet");
}

// The credits pill and its open wallet are the kit's, yet they take a switch of the settings' language with the
// header's own texts, at once, and not the language the user defaults would give.
TEST_F(KavoHeaderBarViewTest, TheCreditsPillAndItsOpenWalletTakeALanguageSwitchAtOnce) {
    make();
    show();
    auto& pill = header().creditsPill();
    click(pill);
    // The wallet has to be open before the language changes, since its content already on screen
    // is what must be rewritten.
    ASSERT_TRUE(iterateMainContextUntil([&] { return pill.isPopoverPresented(); }));
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_TRUE(containsLabel(pill, "Kredi"));
    EXPECT_EQ(VornTooltip::text(pill).raw(), "quillmere.com ortak kredi cüzdanınızı bağlayın");
    ASSERT_NE(pill.popover().get_child(), nullptr);
    EXPECT_TRUE(containsLabel(*pill.popover().get_child(), "Quillmere Kredisi"));
}

// One long session: each block starts from the state the block before it left, so steps cannot be
// moved or dropped alone.
TEST_F(KavoHeaderBarViewTest, EachTrailingControlCallsItsOperation) {
    makeWithABC();
    show();
    ASSERT_TRUE(header().memoryPill().get_visible());
    // The pill counts services awake over all services: none of three at the start.
    EXPECT_TRUE(containsLabel(header().memoryPill(), "0/3"));
    EXPECT_EQ(VornTooltip::text(header().memoryPill()).raw(),
              "0 active in memory, 3 sleeping (0% CPU). Click to sleep inactive services.");

    click(header().quickSwitcherButton());
    EXPECT_TRUE(vm->presentation().showQuickSwitcher().get());
    // The button toggles, so a second click closes the switcher.
    click(header().quickSwitcherButton());
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());

    // Selecting A wakes it and B is woken by hand, giving 2/3. The click then puts B to sleep but
    // spares A, the selected service, giving 1/3.
    vm->serviceListing().choosing.selectService(a.id, true);
    vm->serviceSleep().wakeService(b);
    EXPECT_TRUE(containsLabel(header().memoryPill(), "2/3"));
    click(header().memoryPill());
    EXPECT_FALSE(state(b.id).isResidentInMemory());
    EXPECT_TRUE(containsLabel(header().memoryPill(), "1/3"));

    // The bell: a click flips do-not-disturb; its menu snoozes and turns it on or off.
    EXPECT_EQ(labelsOf(header().bellMenu()),
              (std::vector<std::string>{"Snooze 30 Minutes", "Snooze 1 Hour", "Snooze 2 Hours", "Snooze 4 Hours",
                                        "Silence Until Turned Off"}));
    EXPECT_EQ(VornTooltip::text(header().bellButton()).raw(),
              "Do Not Disturb OFF (Shift+Ctrl+D) — right-click for Focus Timer");
    click(header().bellButton());
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_EQ(VornTooltip::text(header().bellButton()).raw(),
              "Do Not Disturb ON (Shift+Ctrl+D) — right-click for Focus Timer");
    // The last entry changes with the state: it offers to turn the silence off while it is on.
    EXPECT_EQ(labelsOf(header().bellMenu()).back(), "Turn Off Do Not Disturb");
    choose(header(), header().bellMenu(), "Turn Off Do Not Disturb");
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);
    choose(header(), header().bellMenu(), "Snooze 2 Hours");
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(vm->doNotDisturbControl().dndSnoozeEndTimeFormatted());
    // The end time depends on the clock, so the expected texts are built from the model's own
    // wording of it.
    const auto until = *vm->doNotDisturbControl().dndSnoozeEndTimeFormatted();
    EXPECT_TRUE(containsLabel(header().bellButton(), until));
    EXPECT_EQ(VornTooltip::text(header().bellButton()).raw(),
              "Do Not Disturb until " + until + " — click to resume, right-click for timer");
    // Ending a snooze has to clear both the setting and the end time.
    click(header().bellButton());
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    // The same menu entry as at the start: it is offered again because the click above turned the
    // silence off.
    choose(header(), header().bellMenu(), "Silence Until Turned Off");
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);

    // AI and feed share the drawer: each shows its panel, and hides the drawer when it already does.
    vm->windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::feed);
    click(header().aiButton());
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_TRUE(header().aiButton().has_css_class("active"));
    EXPECT_FALSE(header().feedButton().has_css_class("active"));
    // Held, so that a chat made anew could not take its address.
    auto* chat = root->rightDrawer().body();
    ASSERT_NE(chat, nullptr);
    g_object_ref(chat->gobj());
    click(header().feedButton());
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::feed);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_TRUE(header().feedButton().has_css_class("active"));
    // The feed is already showing, so this click closes the drawer and leaves the mode on the
    // feed.
    click(header().feedButton());
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_FALSE(root->rightDrawer().get_visible());
    click(header().aiButton());
    EXPECT_TRUE(root->rightDrawer().get_visible());
    EXPECT_EQ(root->rightDrawer().body(), chat) << "the chat comes back from the feed as it was left";
    g_object_unref(chat->gobj());
    // Read back from the store and not from the view model, so the choice would outlive the
    // session.
    EXPECT_EQ(store->loadSettings().rightPanelMode, KavoRightPanelMode::aiChat) << "saved at once";

    // Settings opens on the general tab, also when already shown; the sheet comes up over the window.
    click(header().settingsButton());
    EXPECT_TRUE(vm->presentation().showSettingsSheet().get());
    EXPECT_EQ(vm->presentation().settingsInitialTab().get(), "general");
    // The flag is set during the click, but the sheet is only waited for here, as it may come up a
    // little later in the main loop.
    ASSERT_TRUE(iterateMainContextUntil([this] { return root->settingsSheet() != nullptr; }));
    EXPECT_EQ(root->settingsSheet()->get_transient_for(), &window);
    EXPECT_TRUE(root->settingsSheet()->get_modal());
    // The main view hands the sheet out as a plain window, so the cast also proves which kind of
    // sheet it is.
    auto* settingsSheet = dynamic_cast<KavoSettingsSheet*>(root->settingsSheet());
    ASSERT_NE(settingsSheet, nullptr);
    EXPECT_EQ(settingsSheet->selectedTab(), KavoSettingsTab::general);
    root->settingsSheet()->close();
    EXPECT_FALSE(vm->presentation().showSettingsSheet().get()) << "closing the sheet writes the flag back";
    // The view lets go of the sheet separately from the flag, so its pointer gets a wait of its
    // own.
    EXPECT_TRUE(iterateMainContextUntil([this] { return root->settingsSheet() == nullptr; }));
}

// The limit belongs to the badge alone: the model goes on counting to 150 while the button and the
// drawer's tab write 99.
TEST_F(KavoHeaderBarViewTest, TheFeedBadgeCountsUnreadItemsUpTo99) {
    makeWithABC();
    show();
    EXPECT_TRUE(containsLabel(header().feedButton(), "Feed"));
    // With nothing unread the badge must be gone, not show a zero.
    EXPECT_FALSE(containsLabel(header().feedButton(), "0"));
    // Every message has a tag of its own, and all 150 are counted.
    for (int i = 0; i < 150; ++i) notify(b.id, "Message " + std::to_string(i), "body", "tag" + std::to_string(i));
    ASSERT_EQ(vm->notificationFeed().state.unreadCount(), 150);
    EXPECT_TRUE(containsLabel(header().feedButton(), "99"));
    EXPECT_TRUE(containsLabel(root->rightDrawer().feedTab(), "99"));
    vm->notificationFeed().editing.markAllRead();
    EXPECT_FALSE(containsLabel(header().feedButton(), "99"));
}

// One rule for the numbers of a language: in Persian the awake counter, the feed's badge, the rail's unread
// badges and the memory pill's tooltip all write Persian digits.
TEST_F(KavoHeaderBarViewTest, InPersianEveryNumberOfTheHeaderAndTheRailIsWrittenInPersianDigits) {
    makeWithABC();
    show();
    for (int i = 0; i < 3; ++i) notify(b.id, "Message " + std::to_string(i), "body", "tag" + std::to_string(i));
    // A count of 120 is over the rail's limit, so the rail writes 99 and a plus sign, in Persian
    // digits.
    badge(c.id, 120, false);
    vm->settingsCommands().setLanguage(VornLanguage::fa);
    const auto& persian = VornNumberFormat::of(VornLanguage::fa);
    // Built from the current number of awake services by the same formatter, so the test does not
    // depend on how many happen to be awake.
    const auto counter = persian.fraction(vm->serviceSleep().residentServiceCount(), 3);
    ASSERT_TRUE(iterateMainContextUntil([&] { return containsLabel(header().memoryPill(), counter); })) << counter;
    EXPECT_TRUE(containsLabel(header().feedButton(), "۳"));
    EXPECT_TRUE(iterateMainContextUntil([&] { return containsLabel(root->rail(), "۹۹+"); }));
    const std::string tooltip = VornTooltip::text(header().memoryPill()).raw();
    // No Latin digit may be left anywhere in the tooltip. The next check asks for the count
    // itself, as a tooltip without any number would pass this one.
    EXPECT_EQ(tooltip.find_first_of("0123456789"), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.find(persian.integer(vm->serviceSleep().residentServiceCount())), std::string::npos) << tooltip;
}

// Goes through the bar's buttons and then every entry of its tools menu for A, and ends on B. The
// menu is read afresh for each choice, since a choice can change its entries.
TEST_F(KavoHeaderBarViewTest, TheServiceBarFollowsTheSelectionAndItsToolsAct) {
    makeWithABC();
    show();
    vm->serviceListing().choosing.selectService(a.id, true);
    ASSERT_TRUE(bar().get_visible());
    EXPECT_EQ(bar().nameLabel().get_text(), "A");
    EXPECT_FALSE(bar().backButton().get_sensitive()) << "no history yet";
    EXPECT_FALSE(bar().forwardButton().get_sensitive());
    EXPECT_TRUE(bar().reloadButton().get_sensitive());
    click(bar().reloadButton());
    ASSERT_FALSE(pool->reloads.empty());
    // The pair holds the service and whether the reload was a hard one: false for this button,
    // true for the menu's Hard Reload further down.
    EXPECT_EQ(pool->reloads.back(), std::pair(a.id, false));

    ASSERT_TRUE(bar().splitToggle().get_visible());
    EXPECT_EQ(VornTooltip::text(bar().splitToggle()).raw(), "Open Side-by-Side Split View (Shift+Ctrl+Backslash)");
    click(bar().splitToggle());
    EXPECT_TRUE(vm->splitViewControl().state.secondaryService());
    EXPECT_EQ(VornTooltip::text(bar().splitToggle()).raw(), "Close Split View (Shift+Ctrl+Backslash)");
    // The same toggle closes the split view and takes the second service away.
    click(bar().splitToggle());
    EXPECT_FALSE(vm->splitViewControl().state.secondaryService());

    // The tools' popover is made on the first opening, with the model of the moment, and follows it after.
    auto& tools = bar().toolsMenuButton();
    EXPECT_EQ(tools.get_popover(), nullptr);
    tools.popup();
    ASSERT_NE(tools.get_popover(), nullptr);
    // The button must show the bar's own current menu and not a copy made earlier.
    EXPECT_EQ(tools.get_menu_model(), bar().toolsMenu());
    tools.popdown();

    // The full list in order. The checks below rely on the mute entry being at position 1 and the
    // sleep entry at position 2.
    EXPECT_EQ(labelsOf(bar().toolsMenu()),
              (std::vector<std::string>{"Find in Page (Ctrl+F)", "Mute Service Audio", "Put A to Sleep (0% CPU)",
                                        "Hard Reload (Shift+Ctrl+R)", "Copy Active Link (Shift+Ctrl+C)",
                                        "Open in Browser", "Service Settings…"}));
    choose(bar(), bar().toolsMenu(), "Find in Page (Ctrl+F)");
    EXPECT_TRUE(vm->pageCommands().showFindBar().get());
    // Find in Page toggles the bar, so choosing it twice leaves the bar closed.
    choose(bar(), bar().toolsMenu(), "Find in Page (Ctrl+F)");
    EXPECT_FALSE(vm->pageCommands().showFindBar().get());
    choose(bar(), bar().toolsMenu(), "Mute Service Audio");
    EXPECT_TRUE(vm->serviceListing().selection.selectedService()->isMuted);
    EXPECT_EQ(labelsOf(bar().toolsMenu())[1], "Unmute Service Audio");
    // Muting changed a label after the popover had been made, so this checks that the button has
    // kept up with the menu.
    EXPECT_EQ(tools.get_menu_model(), bar().toolsMenu());
    choose(bar(), bar().toolsMenu(), "Hard Reload (Shift+Ctrl+R)");
    EXPECT_EQ(pool->reloads.back(), std::pair(a.id, true));
    // Sets the address the page is at now. Copying the link and opening the browser must both use
    // it.
    pool->pageAddresses[a.id] = "https://a.example.org/inbox";
    choose(bar(), bar().toolsMenu(), "Copy Active Link (Shift+Ctrl+C)");
    EXPECT_EQ(clipboard->copied, (std::vector<std::string>{"https://a.example.org/inbox"}));
    choose(bar(), bar().toolsMenu(), "Open in Browser");
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://a.example.org/inbox"}));
    // The entry follows the service's state: once A sleeps, the same position offers to wake it.
    choose(bar(), bar().toolsMenu(), "Put A to Sleep (0% CPU)");
    EXPECT_FALSE(state(a.id).isResidentInMemory());
    EXPECT_EQ(labelsOf(bar().toolsMenu())[2], "Wake A");
    choose(bar(), bar().toolsMenu(), "Wake A");
    EXPECT_TRUE(state(a.id).isResidentInMemory());

    // Service Settings opens the edit sheet for this service; closing it clears the edited service.
    choose(bar(), bar().toolsMenu(), "Service Settings…");
    // Asserted because the next line reads through the optional.
    ASSERT_TRUE(vm->presentation().editingService().get());
    EXPECT_EQ(vm->presentation().editingService().get()->id, a.id);
    ASSERT_TRUE(iterateMainContextUntil([this] { return root->serviceEditSheet() != nullptr; }));
    auto* editSheet = dynamic_cast<KavoServiceEditSheet*>(root->serviceEditSheet());
    ASSERT_NE(editSheet, nullptr);
    // The sheet has to open filled with A's data, not merely open.
    EXPECT_EQ(editSheet->state().name, "A");
    root->serviceEditSheet()->close();
    EXPECT_FALSE(vm->presentation().editingService().get());

    // The chip's marks and the texts follow the service and the language.
    vm->serviceListCommands().toggleKeepAwake(a.id);
    // Shortcuts are named as each language's keyboard names them, and kept whole in a right-to-left text.
    vm->settingsCommands().setLanguage(VornLanguage::de);
    EXPECT_EQ(VornTooltip::text(bar().backButton()).raw(), "Zurück (Strg+[)");
    vm->settingsCommands().setLanguage(VornLanguage::ar);
    // The two escapes are Unicode's first-strong isolate and its closing mark. They keep the
    // shortcut together, so the bracket does not jump to its other side within the Arabic text.
    EXPECT_EQ(VornTooltip::text(bar().backButton()).raw(), "رجوع (\u2068Ctrl+[\u2069)");
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(VornTooltip::text(bar().backButton()).raw(), "Geri (Ctrl+[)");
    // Still position 2, now in Turkish, which writes the percent sign before the number.
    EXPECT_EQ(labelsOf(bar().toolsMenu())[2], "A Servisini Uyut (%0 CPU)");
    // A is still muted and B is not, so the entry must offer to mute again: the menu follows the
    // selected service.
    vm->serviceListing().choosing.selectService(b.id, true);
    EXPECT_EQ(bar().nameLabel().get_text(), "B");
    EXPECT_EQ(labelsOf(bar().toolsMenu())[1], "Servis Sesini Kapat");
}

// The colour the style sheet gives the symbol of a service bar's button.
GdkRGBA symbolColour(Gtk::Button& button) {
    // Asks the symbol inside the button, not the button itself. The style context gives the colour
    // for the widget's present state, so no picture has to be taken.
    GdkRGBA colour;
    gtk_style_context_get_color(gtk_widget_get_style_context(button.get_child()->gobj()), &colour);
    return colour;
}

// The design's colours of the bar's symbols come from the style sheet: the text's, greyed where a button
// cannot be used, and the accent while the split view is open.
TEST_F(KavoHeaderBarViewTest, TheServiceBarsSymbolsTakeTheDesignsColoursFromTheStyleSheet) {
    makeWithABC();
    show();
    vm->serviceListing().choosing.selectService(a.id, true);
    // A freshly selected service has no history, which makes the back button the example of one
    // that cannot be used.
    ASSERT_FALSE(bar().backButton().get_sensitive());
    const auto usable = symbolColour(bar().reloadButton());
    EXPECT_NEAR(usable.alpha, 0.96, 0.01);
    EXPECT_NEAR(usable.red, 1.0, 0.01);
    const auto greyed = symbolColour(bar().backButton());
    // The product is 0.225, so with the tolerance an alpha from 0.215 to 0.235 passes. Red stays
    // at 1: the symbol is greyed by its opacity and not by another colour.
    EXPECT_NEAR(greyed.alpha, 0.50 * 0.45, 0.01);
    EXPECT_NEAR(greyed.red, 1.0, 0.01);
    click(bar().splitToggle());
    const auto accent = symbolColour(bar().splitToggle());
    // The fractions are about 0.22 red and 0.91 green with full blue. Red differs most from the
    // plain symbol's 1.0, so it alone serves for the check after closing.
    EXPECT_NEAR(accent.red, 56 / 255.0, 0.01);
    EXPECT_NEAR(accent.green, 232 / 255.0, 0.01);
    EXPECT_NEAR(accent.blue, 1.0, 0.01);
    click(bar().splitToggle());
    EXPECT_NEAR(symbolColour(bar().splitToggle()).red, 1.0, 0.01);
}

// The main menu and the bell's snooze menu have no popover until they first open; then a click on
// the button opens it and a click on an item runs the item's action.
TEST_F(KavoHeaderBarViewTest, TheMenusAreMadeWhenTheyFirstOpenAndTheirItemsAct) {
    // Real pointer events are needed here, because the tests's click helper would not show that a
    // press on the button opens the menu.
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    make();
    auto actions = Gio::SimpleActionGroup::create();
    int reloads = 0;
    // Stands in for the application's action. The group is put on the window as "test", so an item
    // named "test.reload" is found from any widget inside it.
    actions->add_action("reload", [&reloads] { ++reloads; });
    window.insert_action_group("test", actions);
    auto mainMenu = Gio::Menu::create();
    mainMenu->append("Reload Page", "test.reload");
    show(mainMenu);
    auto& menuButton = header().mainMenuButton();
    auto& bell = header().bellButton();
    // The buttons need a place on screen before the pointer can be aimed at them.
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
    EXPECT_EQ(menuButton.get_popover(), nullptr);
    EXPECT_EQ(popoverOf(bell), nullptr);

    // Opens a menu with the pointer, activates an item and waits for the menu to close. The
    // popover is passed as a function because it does not exist until the click has made it.
    const auto openAndChoose = [&](Gtk::Widget& opener, unsigned int button, const std::function<Gtk::Popover*()>& menu,
                                   const std::string& item) {
        SCOPED_TRACE(item);
        // The click is tried again on each turn of the loop until the pointer reports success.
        ASSERT_TRUE(iterateMainContextUntil([&] { return pointer.click(opener, button); }));
        ASSERT_TRUE(iterateMainContextUntil([&] { return menu() && menu()->get_mapped(); }));
        Gtk::Widget* row = nullptr;
        // Finds the row and keeps it for the activation below. The menu may be mapped a moment
        // before its rows can be drawn.
        ASSERT_TRUE(iterateMainContextUntil([&] { return (row = menuItem(*menu(), item)) && row->is_drawable(); }));
        // As a click on the item does.
        EXPECT_TRUE(gtk_widget_activate(row->gobj()));
        EXPECT_TRUE(iterateMainContextUntil([&] { return !menu()->get_mapped(); }));
    };
    // Button 1, the primary one, opens the main menu. The bell takes button 3, as its primary
    // click flips do-not-disturb.
    openAndChoose(
        menuButton, 1, [&] { return menuButton.get_popover(); }, "Reload Page");
    EXPECT_TRUE(iterateMainContextUntil([&] { return reloads == 1; }));
    openAndChoose(
        bell, 3, [&] { return popoverOf(bell); }, "Snooze 1 Hour");
    // Choosing a snooze sets an end time and turns do-not-disturb on with it, so both are checked.
    EXPECT_TRUE(iterateMainContextUntil([&] { return vm->doNotDisturbControl().dndSnoozeUntil().get().has_value(); }));
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);

    // Opened again, each shows the popover it made the first time.
    auto* made = menuButton.get_popover();
    openAndChoose(
        menuButton, 1, [&] { return menuButton.get_popover(); }, "Reload Page");
    // The same pointer as before: the second opening reused the popover and did not build another.
    EXPECT_EQ(menuButton.get_popover(), made);
    EXPECT_TRUE(iterateMainContextUntil([&] { return reloads == 2; }));
}

// Only A is saved, and before make(), so the view model starts with a single service and has no
// second one to put beside it.
TEST_F(KavoHeaderBarViewTest, OneServiceHasNoSplitToggle) {
    saveServices({a});
    make();
    show();
    vm->serviceListing().choosing.selectService(a.id, true);
    EXPECT_FALSE(bar().splitToggle().get_visible());
}

// GTK 4.8's cairo renderer visits every node of the window on every frame: the header's brand, its service
// bar and each trailing control reach the frame as one node each, with their labels and symbols inside.
TEST_F(KavoHeaderBarViewTest, EachPartOfTheHeaderReachesTheFrameAsOneNode) {
    // Set before show(), as GTK chooses the window's renderer when the window is realised.
    const ScopedEnvironment cairo("GSK_RENDERER", "cairo");
    makeWithABC();
    show();
    vm->serviceListing().choosing.selectService(a.id, true);
    // A part without a size would draw nothing, so the bar must be mapped and have a width before
    // nodes are counted.
    ASSERT_TRUE(iterateMainContextUntil([this] { return bar().get_mapped() && bar().get_width() > 0; }));
    if (!VornSingleNodeBin::drawsAsOneNode(bar()))
        GTEST_SKIP() << "GTK draws the parts' widgets itself on this release";

    // Counts the header's render nodes by kind. A kind that does not occur reads as 0.
    auto all = renderNodeKinds(header());
    EXPECT_EQ(all["text"], 0) << "every text is drawn inside its part's node";
    int parts = 0;
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{
             &bar(), &header().quickSwitcherButton(), &header().memoryPill(), &header().bellButton(),
             &header().creditsPill(), &header().aiButton(), &header().feedButton(), &header().settingsButton()}) {
        ASSERT_TRUE(part->get_mapped());
        // Counted from the part's parent, so the part's own node is included. Exactly one cairo
        // node there also means that no other part shares that parent.
        auto kinds = renderNodeKinds(*part->get_parent());
        EXPECT_EQ(kinds["cairo"], 1) << G_OBJECT_TYPE_NAME(part->gobj());
        EXPECT_EQ(kinds["text"], 0) << G_OBJECT_TYPE_NAME(part->gobj());
        ++parts;
    }
    int nodes = 0;
    for (const auto& [kind, count] : all) nodes += count;
    // With the eight parts above the limit is 32 nodes, which leaves room for containers and
    // backgrounds but not for a node per label and symbol.
    EXPECT_LE(nodes, 4 * parts) << nodes << " nodes in the header";
}

TEST_F(KavoHeaderBarViewTest, PicturesOfTheHeaderAndTheDrawerInSixLanguages) {
    // Changed before makeWithABC(), so the services start out with the long name and both marks.
    // This fills the header as much as possible.
    a.name = "Slack Workspace With A Long Name";
    a.keepAwake = true;
    a.isMuted = true;
    makeWithABC();
    show();
    vm->serviceListing().choosing.selectService(a.id, true);
    vm->serviceSleep().wakeService(b);
    // Twelve messages in turn, six from B and six from A, fill the feed drawer for the pictures.
    for (int i = 0; i < 12; ++i)
        notify(i % 2 ? a.id : b.id, "Message " + std::to_string(i), "A longer body text that wraps onto the next line",
               "tag" + std::to_string(i));
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    for (const VornLanguage language :
         {VornLanguage::en, VornLanguage::tr, VornLanguage::ar, VornLanguage::fa, VornLanguage::ru, VornLanguage::fr}) {
        vm->settingsCommands().setLanguage(language);
        // A new language changes the widths of the texts, so several frames pass before anything
        // is measured or pictured.
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 5)));
        // The assistant's button says "AI" in the language's own word where it has one.
        EXPECT_TRUE(containsLabel(header().aiButton(), vornText("AI", "AI", language))) << language.rawValue();
        // Compares two truths: the letters AI must be there in English and Turkish and must be
        // absent in the other four languages.
        EXPECT_EQ(containsLabel(header().aiButton(), "AI"),
                  language == VornLanguage::en || language == VornLanguage::tr)
            << language.rawValue();
        const auto name = "vornkavo-header-" + std::string(language.rawValue()) + ".png";
        writeScreenshot(*root, artefactsDirectory() / name);
        // Nothing in the header is cut: every control gets at least its natural width.
        for (Gtk::Widget* control :
             {static_cast<Gtk::Widget*>(&header().feedButton()), static_cast<Gtk::Widget*>(&header().aiButton()),
              static_cast<Gtk::Widget*>(&header().creditsPill()), static_cast<Gtk::Widget*>(&header().memoryPill())}) {
            // A height of -1 asks for the width without any limit on the height.
            int minimum = 0, natural = 0, baseline = 0, naturalBaseline = 0;
            control->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, baseline, naturalBaseline);
            // The allocated width counts padding and border, as the measured width does. The plain
            // width of a GTK 4 widget leaves them out and would come up short.
            EXPECT_GE(gtk_widget_get_allocated_width(control->gobj()), natural) << name;
        }
    }
}

// In a window as narrow as it goes the service bar's chip still names the service in every language of the pictures:
// some letters of its name before the ellipsis, never the ellipsis alone.
TEST_F(KavoHeaderBarViewTest, AtTheLeastWidthTheServiceBarShowsTheStartOfTheName) {
    a.name = "Slack Workspace With A Long Name";
    a.keepAwake = true;
    a.isMuted = true;
    makeWithABC();
    // The empty menu is the default, passed only to reach the width after it.
    show(Gio::Menu::create(), KavoWindowSizing::minimumSize.width);
    vm->serviceListing().choosing.selectService(a.id, true);
    for (const VornLanguage language :
         {VornLanguage::en, VornLanguage::tr, VornLanguage::ar, VornLanguage::fa, VornLanguage::ru, VornLanguage::fr}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 5)));
        // The bar gives its label out as const, but making a text layout from it needs a mutable
        // one. Nothing about the label is changed.
        auto& name = const_cast<Gtk::Label&>(bar().nameLabel());
        int least = 0, height = 0;
        // Measures three letters and the ellipsis in the label's own font, which sets the least
        // width that still names the service. The name is not translated, so the same sample
        // serves every language.
        name.create_pango_layout("Sla…")->get_pixel_size(least, height);
        EXPECT_GE(name.get_width(), least);
        writeScreenshot(header(),
                        artefactsDirectory() / fmt::format("vornkavo-header-least-width-{}.png", language.rawValue()));
    }
}

}  // namespace
}  // namespace vorn::test::workspace
