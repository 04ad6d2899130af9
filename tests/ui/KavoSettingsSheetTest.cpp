#include "app/Views/KavoSettingsSheet.hpp"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <gtkmm/dropdown.h>
#include <gtkmm/expander.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/stringlist.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/Views/KavoSettingsLanguageCLITab.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WindowScreenshot.hpp"
#include "ui/WordsOnLines.hpp"

namespace vorn::test::workspace {
namespace {

// Holds the parent window, the services handed to the sheet and the sheet itself. A test calls
// open() first, since show() and switchNamed() search the sheet it creates.
class KavoSettingsSheetTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        useDarkAppearance();
        VornGlassStyle::install();
        // Set before makeWithABC(), which builds the workspace the view model starts from.
        b.keepAwake = true;
        makeWithABC();
        parent.set_default_size(1000, 700);
        parent.present();
    }
    void TearDown() override {
        // The sheet is transient for the parent and refers to the view model, so it goes first,
        // while both still exist.
        sheet.reset();
        parent.destroy();
    }

    // Marks the sheet as shown in the view model before building it, as the tests of Escape and of
    // locking read that flag afterwards. Three frames give the widgets their sizes. The wait uses
    // EXPECT because a fatal assertion cannot stand in a function that returns a value.
    KavoSettingsSheet& open() {
        vm->windowPanels().overlays.showSettings();
        sheet = std::make_unique<KavoSettingsSheet>(*vm, parent, services.with(scheduler));
        sheet->present();
        EXPECT_TRUE(iterateMainContextUntil(afterFrames(*sheet, 3)));
        return *sheet;
    }
    // Clicks the rail's button as a user would, finding it by the tab's title in the language now
    // set, so it works after a change of language too. The assertion ends this helper alone, not
    // the test that called it.
    void show(KavoSettingsTab tab) {
        click(*controlNamed<Gtk::Button>(*sheet,
                                         KavoSettingsTabs::title(tab, vm->settingsEditing().state.language.get())));
        ASSERT_EQ(sheet->selectedTab(), tab);
    }
    Gtk::Switch& switchNamed(const std::string& name) {
        auto* found = controlNamed<Gtk::Switch>(*sheet, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Flushes first, so that changes still waiting to be written are part of what is loaded back.
    KavoSettings savedSettings() {
        EXPECT_TRUE(store->flush());
        return store->loadSettings();
    }

    // Points HOME into the test's own directory. It is declared ahead of the services and the
    // sheet, so it is in force before they are built and until after they are gone.
    ScopedEnvironment home_{"HOME", (directory / "home").string()};
    SettingsSheetServices services;
    // A shorter name for a part of services, which therefore has to be declared before it.
    AnsweringAgentBrowser& agentBrowser = services.agentBrowser;
    Gtk::Window parent;
    std::unique_ptr<KavoSettingsSheet> sheet;
};

TEST_F(KavoSettingsSheetTest, IsAModalSheetOnTheGeneralTabThatEscapeCloses) {
    auto& settingsSheet = open();
    EXPECT_TRUE(settingsSheet.get_modal());
    EXPECT_EQ(settingsSheet.get_transient_for(), &parent);
    EXPECT_FALSE(settingsSheet.get_resizable());
    EXPECT_EQ(settingsSheet.get_width(), KavoSettingsSheet::width);
    EXPECT_EQ(settingsSheet.get_height(), KavoSettingsSheet::height);
    EXPECT_EQ(settingsSheet.selectedTab(), KavoSettingsTab::general);
    EXPECT_TRUE(showsLabel(settingsSheet, "VornKavo Settings"));
    ASSERT_TRUE(pressEscape(settingsSheet));
    // Escape is judged by the view model's flag, not by whether the window has gone.
    EXPECT_FALSE(vm->presentation().showSettingsSheet().get());
}

TEST_F(KavoSettingsSheetTest, EverySwitchWritesItsOwnSettingWithItsSideEffects) {
    struct Case {
        KavoSettingsTab tab;
        const char* title;
        // A pointer to the member lets one loop read and flip a different field for each case.
        bool KavoSettings::*field;
    };
    const Case cases[] = {
        {KavoSettingsTab::general, "Lazy startup (only boot active & pinned Keep-Awake services on launch)",
         &KavoSettings::lazyLoadOnLaunch},
        {KavoSettingsTab::general, "Show tray icon & unread badge", &KavoSettings::showMenuBarIcon},
        {KavoSettingsTab::general, "Hide taskbar entry (tray only)", &KavoSettings::hideDockIcon},
        {KavoSettingsTab::general, "Global Summon Shortcut (Shift+Ctrl+Alt+O toggles VornKavo from any app)",
         &KavoSettings::globalHotkeyEnabled},
        {KavoSettingsTab::aiAgent, "Enable local authenticated Control API & MCP bridge (127.0.0.1:47892)",
         &KavoSettings::aiAgentControlAPIEnabled},
        {KavoSettingsTab::aiAgent, "Open external chat links in Sprandel when running (falls back to default browser)",
         &KavoSettings::openExternalLinksInSprandel},
        {KavoSettingsTab::privacy, "Color-coded per-service dock badges (e.g. green 1, blue 2)",
         &KavoSettings::coloredDockBadges},
        {KavoSettingsTab::privacy, "Bounce dock icon gently when a new message arrives in background",
         &KavoSettings::bounceDockOnMessage},
        {KavoSettingsTab::privacy, "Hide message previews in notifications & unified feed",
         &KavoSettings::hideNotificationPreviews},
        {KavoSettingsTab::privacy, "Blur chats automatically when window loses focus", &KavoSettings::blurWhenInactive},
    };
    vm->startRuntimeIfNeeded();  // from here the Control API follows its switch
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        show(c.tab);
        // A copy, taken anew for each case: the switches flipped earlier stay flipped, so the
        // comparison starts from the present state and not from the defaults.
        const KavoSettings before = vm->settingsEditing().state.settings.get();
        auto& toggle = switchNamed(c.title);
        EXPECT_EQ(toggle.get_active(), before.*c.field);
        toggle.set_active(!toggle.get_active());
        KavoSettings expected = before;
        expected.*c.field = !(before.*c.field);
        // Comparing whole settings also catches a switch that is wired to a second field.
        EXPECT_EQ(vm->settingsEditing().state.settings.get(), expected);  // that one field and no other
        EXPECT_EQ(savedSettings(), expected);
    }
    // Of all the switches, one touches the listener. The API was on, so starting the runtime gave
    // the start, and flipping its switch gave the stop.
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"start 47892", "stop"}));
    // The coloured badges went to the dock within the turn.
    scheduler.runPending();
    ASSERT_FALSE(dock->applied.empty());
    EXPECT_EQ(dock->applied.back().usesColoredPerServiceBadges,
              vm->settingsEditing().state.settings.get().coloredDockBadges);
}

TEST_F(KavoSettingsSheetTest, PickersPortAndOperationsReachTheViewModel) {
    vm->startRuntimeIfNeeded();  // from here the Control API follows its switch and port
    open();
    auto picker = [&](const std::string& name) { return controlNamed<Gtk::DropDown>(*sheet, name); };

    // The index counts the entries of the menu: 0 is "Off", stored as 0 minutes.
    picker("Auto-sleep inactive services after:")->set_selected(0);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().autoHibernateMinutes, 0);
    picker("When closing main window:")->set_selected(2);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().closeBehavior, KavoWindowCloseBehavior::quit);
    switchNamed("Launch VornKavo automatically at login").set_active(true);
    EXPECT_TRUE(loginItem->present);
    // The entry can no longer be written and is gone. Switching off and on again asks for it once
    // more, the write fails, and the switch has to fall back to off instead of showing what was
    // asked for.
    loginItem->writable = false;
    loginItem->present = false;
    switchNamed("Launch VornKavo automatically at login").set_active(false);
    switchNamed("Launch VornKavo automatically at login").set_active(true);
    EXPECT_FALSE(switchNamed("Launch VornKavo automatically at login").get_active());  // back to what is there

    show(KavoSettingsTab::aiAgent);
    EXPECT_TRUE(showsLabel(*sheet, "127.0.0.1:47892"));
    picker("AI Action Permission:")->set_selected(0);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().aiPermissionMode, KavoAIPermissionMode::readOnly);
    // Changing the port while the listener runs must save it, restart the listener and rewrite the
    // texts that quote the address; the next checks take these in turn.
    controlNamed<Gtk::SpinButton>(*sheet, "Control API port:")->set_value(48000);
    EXPECT_EQ(savedSettings().aiAgentControlAPIPort, 48000);
    EXPECT_EQ(serverEvents.back(), "start 48000");  // the listener moved to the new port
    EXPECT_TRUE(iterateMainContextUntil([&] { return showsLabel(*sheet, "127.0.0.1:48000"); }));
    // The switch names the address it would open, by its title and by its tooltip.
    EXPECT_TRUE(showsLabel(*sheet, "Enable local authenticated Control API & MCP bridge (127.0.0.1:48000)"));
    EXPECT_NE(
        controlNamed<Gtk::Switch>(*sheet, "Enable local authenticated Control API & MCP bridge (127.0.0.1:48000)"),
        nullptr);
    EXPECT_GE(agentBrowser.checks, 1);
    click(*buttonNamed(*sheet, "Register MCP & Skill (Antigravity / Claude / Codex / Cursor)"));
    ASSERT_EQ(clipboard->copied.size(), 1u);
    EXPECT_EQ(toastText(), "Copied MCP command: " + clipboard->copied.front());

    show(KavoSettingsTab::privacy);
    // Snoozing for an hour sets two things, Do Not Disturb itself and the time it ends. Switching
    // it off by hand below must clear both, or an end time would be left without a snooze.
    click(*buttonNamed(*sheet, "1h"));
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_TRUE(showsLabel(*sheet, "Until " + vm->doNotDisturbControl().dndSnoozeEndTimeFormatted().value_or("?")));
    switchNamed("Do Not Disturb (silence all native alerts)").set_active(false);
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get().has_value());
    controlNamed<Gtk::SpinButton>(*sheet, "Keep at most this many feed items:")->set_value(500);
    EXPECT_EQ(savedSettings().maxFeedItems, 500);
    click(*buttonNamed(*sheet, "Clear Feed History"));
    EXPECT_EQ(toastText(), "Unified feed cleared");
    // Locking closes the sheet as well, so it has to be the last step here.
    click(*buttonNamed(*sheet, "Lock Now (Shift+Ctrl+L)"));
    EXPECT_FALSE(vm->presentation().showSettingsSheet().get());
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
}

// A sleep time set by hand that is none of the choices shows as what it is, written as the choices are and in its
// place among them, not as no choice; once another is chosen it leaves the menu.
TEST_F(KavoSettingsSheetTest, AnAutoSleepTimeSetByHandShowsAsWhatItIs) {
    vm->settingsEditing().actions.updateSettings([](KavoSettings& s) { s.autoHibernateMinutes = 42; });
    open();
    auto* picker = controlNamed<Gtk::DropDown>(*sheet, "Auto-sleep inactive services after:");
    ASSERT_NE(picker, nullptr);
    // Asks the picker for its model at each call, so the list is right even if the picker has been
    // given a new one.
    const auto entries = [picker] {
        std::vector<std::string> titles;
        auto list = std::dynamic_pointer_cast<Gtk::StringList>(picker->get_model());
        for (guint index = 0; index < list->get_n_items(); ++index) titles.push_back(list->get_string(index));
        return titles;
    };
    EXPECT_EQ(entries(), (std::vector<std::string>{"Off", "5 min", "10 min", "15 min", "30 min", "42 min", "60 min"}));
    // Counted from 0, "42 min" stands between "30 min" at 4 and "60 min" at 6.
    EXPECT_EQ(picker->get_selected(), 5u);

    // Index 2 is "10 min". The entry for 42 stood after it, so its removal does not shift the
    // selection.
    picker->set_selected(2);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().autoHibernateMinutes, 10);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Off", "5 min", "10 min", "15 min", "30 min", "60 min"}));
    EXPECT_EQ(picker->get_selected(), 2u);
}

TEST_F(KavoSettingsSheetTest, TheGeneralTabSaysWhyThereIsNoTrayWhileNoTrayHostRuns) {
    const std::string note =
        "This desktop runs no tray host, so the tray icon cannot show. \"Hide to Tray\" minimises the window "
        "instead, and the taskbar entry stays.";
    open();
    EXPECT_TRUE(showsLabel(*sheet, note));
    // No main loop turn comes between the change and the check: the note has to follow the tray
    // host at once.
    services.trayHost.set(true);
    EXPECT_FALSE(showsLabel(*sheet, note));
    services.trayHost.set(false);
    EXPECT_TRUE(showsLabel(*sheet, note)) << "a host that leaves brings the note back";
}

TEST_F(KavoSettingsSheetTest, PerformanceListsEveryServiceAndSleepsOrWakesIt) {
    open();
    show(KavoSettingsTab::performance);
    EXPECT_TRUE(showsLabel(*sheet, "0 awake · 3 sleeping (0% CPU)"));
    EXPECT_TRUE(showsLabel(*sheet, "Pinned"));
    // A service's button carries its name and works as a toggle: the first click wakes C, the same
    // button later puts it back to sleep.
    click(*controlNamed<Gtk::Button>(*sheet, "C"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsLabel(*sheet, "1 awake · 2 sleeping (0% CPU)"); }));
    EXPECT_TRUE(state(c.id).isResidentInMemory());
    click(*controlNamed<Gtk::Button>(*sheet, "C"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsLabel(*sheet, "0 awake · 3 sleeping (0% CPU)"); }));
}

TEST_F(KavoSettingsSheetTest, TheMemoryFiguresAreSampledOnlyWhileTheirSectionShows) {
    open();
    show(KavoSettingsTab::performance);
    // The tab shows but its section is still closed, which is not enough to start sampling.
    EXPECT_FALSE(sheet->telemetry().isSampling.get());
    // The predicate accepts the first expander the search meets, here the section of the memory
    // figures.
    auto* monitor = findWidget<Gtk::Expander>(*sheet, [](Gtk::Expander&) { return true; });
    monitor->set_expanded(true);
    EXPECT_TRUE(sheet->telemetry().isSampling.get());
    EXPECT_TRUE(showsLabel(*sheet, "412.6 MB"));
    EXPECT_TRUE(showsLabel(*sheet, "Web processes, together: 1.50 GB"));
    // Leaving the tab must stop the sampling although the section stays expanded, so both
    // conditions count: the tab showing and the section open.
    show(KavoSettingsTab::general);
    EXPECT_FALSE(sheet->telemetry().isSampling.get());
    show(KavoSettingsTab::performance);  // the section stayed open
    EXPECT_TRUE(sheet->telemetry().isSampling.get());
    findWidget<Gtk::Expander>(*sheet, [](Gtk::Expander&) { return true; })->set_expanded(false);
    EXPECT_FALSE(sheet->telemetry().isSampling.get());
    // Opened again so that sampling runs when the sheet is hidden; otherwise the last check would
    // pass without testing anything.
    findWidget<Gtk::Expander>(*sheet, [](Gtk::Expander&) { return true; })->set_expanded(true);
    sheet->hide();
    EXPECT_FALSE(sheet->telemetry().isSampling.get());
}

TEST_F(KavoSettingsSheetTest, ChoosingTurkishRetitlesTheSheetAndTheRailAtOnce) {
    open();
    show(KavoSettingsTab::languageCLI);
    EXPECT_TRUE(showsLabel(*sheet, KavoSettingsLanguageCLITab::commandExamples(VornLanguage::en)));
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // The title and the rail are checked without waiting, while the words inside the tab may take
    // some turns of the main loop.
    EXPECT_TRUE(showsLabel(*sheet, "VornKavo Ayarları"));
    EXPECT_TRUE(controlNamed<Gtk::Button>(*sheet, "Genel & Uyutma"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsLabel(*sheet, "Arayüz Dili"); }));
    // The choice must also reach the language preference, as an explicitly chosen language.
    EXPECT_EQ(languagePreference->chosen.back(), VornLanguageSelection::explicitLanguage(VornLanguage::tr));
}

// Every number the settings show is in the language's digits: the fields of numbers, which read back what the user
// types in either digits, and the badges of the dock's preview.
TEST_F(KavoSettingsSheetTest, PersianWritesEveryNumberOfTheSettingsInItsDigits) {
    vm->settingsCommands().setLanguage(VornLanguage::fa);
    open();
    // Text counts as written in the language's digits when it is not empty and holds none of 0 to
    // 9.
    const auto written = [](const std::string& text) {
        return !text.empty() && text.find_first_of("0123456789") == std::string::npos;
    };
    int fields = 0;
    for (const auto tab : {KavoSettingsTab::general, KavoSettingsTab::aiAgent, KavoSettingsTab::privacy}) {
        sheet->select(tab);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(*sheet, 2)));
        // Returning false tells the search to go on, so it serves here as a walk over all the spin
        // buttons; the result is not used.
        findWidget<Gtk::SpinButton>(*sheet, [&](Gtk::SpinButton& spin) {
            ++fields;
            EXPECT_TRUE(written(spin.get_text())) << spin.get_text();
            return false;
        });
    }
    // Without a lower bound the test would pass if the walk met no field at all.
    EXPECT_GE(fields, 2);
    int badges = 0;
    findWidget<Gtk::Label>(*sheet, [&](Gtk::Label& label) {
        if (!label.has_css_class("kavo-preview-badge")) return false;
        ++badges;
        EXPECT_TRUE(written(label.get_text())) << label.get_text();
        return false;
    });
    EXPECT_GE(badges, 1);
    auto* feedItems =
        controlNamed<Gtk::SpinButton>(*sheet, vornText("Keep at most this many feed items:", "", VornLanguage::fa));
    ASSERT_NE(feedItems, nullptr);
    feedItems->set_text("۶۰۰");
    // Makes the spin button parse the text it was given. The value must be saved as 600 and the
    // text come back in the Persian digits it was typed in.
    feedItems->update();
    EXPECT_EQ(savedSettings().maxFeedItems, 600);
    EXPECT_EQ(feedItems->get_text(), "۶۰۰");

    // An address is typed in 0 to 9, so the Control API's keeps them, isolated from the sentence, and follows the port.
    sheet->select(KavoSettingsTab::aiAgent);
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.aiAgentControlAPIPort = 48001; });
    // The title is translated, so the label is found by the two parts that stay in Latin letters
    // and digits. If none matches, the empty string makes the check below fail with a message.
    const auto switchTitle = [&] {
        auto* label = findWidget<Gtk::Label>(*sheet, [](Gtk::Label& l) {
            return l.get_text().raw().find("MCP") != std::string::npos &&
                   l.get_text().raw().find("127.0.0.1") != std::string::npos;
        });
        return label ? label->get_text().raw() : std::string();
    };
    EXPECT_NE(switchTitle().find("\u2068127.0.0.1:48001\u2069"), std::string::npos) << switchTitle();
}

// The snooze's end and the listener's state are words in Persian: only the listener's address is set in the code
// face, which would draw Persian letters spaced and unjoined.
TEST_F(KavoSettingsSheetTest, OnlyCodesAreSetInTheCodeFace) {
    const auto fa = VornLanguage::fa;
    vm->settingsCommands().setLanguage(fa);
    vm->startRuntimeIfNeeded();  // from here the Control API follows its switch
    open();
    sheet->select(KavoSettingsTab::privacy);
    click(*buttonNamed(*sheet, vornText("1h", "", fa)));
    const auto end = vm->doNotDisturbControl().dndSnoozeEndTimeFormatted();
    ASSERT_TRUE(end);
    EXPECT_TRUE(showsLabel(*sheet, vornText("Until " + *end, "", fa)));
    // The end of the snooze is on show at this point, so this covers its Persian words too.
    for (const auto& text : codeFaceTexts(*sheet)) EXPECT_FALSE(writesArabicScript(text)) << text;

    sheet->select(KavoSettingsTab::aiAgent);
    // Sets the switch and waits for the text that goes with it: the address while the listener
    // runs, the Persian word for "Off" while it does not. It returns whether that text came in
    // time.
    const auto listener = [&](bool running) {
        switchNamed(vornText("Enable local authenticated Control API & MCP bridge (127.0.0.1:47892)", "", fa))
            .set_active(running);
        return iterateMainContextUntil([&] {
            return showsLabel(*sheet, running ? fmt::format("127.0.0.1:{}", savedSettings().aiAgentControlAPIPort)
                                              : vornText("Off", "", fa));
        });
    };
    // Off comes first, as that state is a word and must stay out of the code face. After switching
    // on, the address must be found in it, which also shows that the search for code texts finds
    // something.
    ASSERT_TRUE(listener(false));
    for (const auto& text : codeFaceTexts(*sheet)) EXPECT_FALSE(writesArabicScript(text)) << text;
    ASSERT_TRUE(listener(true));
    const auto codes = codeFaceTexts(*sheet);
    EXPECT_NE(
        std::find_if(codes.begin(), codes.end(), [](const std::string& t) { return t.starts_with("127.0.0.1:"); }),
        codes.end());
}

// The rail's titles wrap between words in every language, never inside one ("エージェ / ント" where Pango would break
// between two kana), and the rail keeps its width unless one word is wider than its room ("Производительность").
TEST_F(KavoSettingsSheetTest, TheRailWrapsItsTitlesBetweenWordsInEveryLanguage) {
    for (const VornLanguage language : VornLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        open();
        VornLayoutDirection::apply(*sheet, language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(*sheet, 2)));
        auto* rail =
            findWidget<Gtk::Widget>(*sheet, [](Gtk::Widget& w) { return w.has_css_class("kavo-settings-rail"); });
        ASSERT_NE(rail, nullptr);
        int titles = 0;
        // Set when some word takes up a whole line of its title, the one case in which the rail
        // may be wider than its fixed width.
        bool aWordFillsItsTitle = false;
        findWidget<Gtk::Label>(*sheet, [&](Gtk::Label& label) {
            if (!label.has_css_class("kavo-settings-tab-title")) return false;
            ++titles;
            const auto words = wordsOnLines(label);
            // The words that were split across two lines are listed in parted, so an empty list
            // means every break fell between words.
            EXPECT_EQ(words.parted, std::vector<std::string>{}) << label.get_text();
            aWordFillsItsTitle = aWordFillsItsTitle || words.aWordFillsALine;
            return false;
        });
        // One title for each tab, so none escapes the check through a missing style class.
        EXPECT_EQ(titles, static_cast<int>(std::size(allSettingsTabs)));
        EXPECT_TRUE(rail->get_width() == KavoSettingsSheet::railWidth || aWordFillsItsTitle) << rail->get_width();
        if (language == VornLanguage::ja || language == VornLanguage::ko || language == VornLanguage::th)
            writeScreenshot(*sheet->get_child(),
                            artefactsDirectory() / fmt::format("settings-rail-{}.png", language.rawValue()));
        // Ends this language's sheet before the next is built; open() alone would create the new
        // one while the old still exists.
        sheet.reset();
    }
    // The loop applied the direction of each language in turn, so it ends by setting that of
    // English again.
    VornLayoutDirection::apply(parent, VornLanguage::en);
}

// Every text of every tab that takes more than one line wraps between words, as the rail's titles do: in Korean a
// word's syllables stay together ("서 / 비스" where Pango would break between any two), in Thai a word its letters,
// also a word ICU's dictionary parts inside a syllable ("สิ้น / สุด" on the performance tab) or a loanword ("โท / เค็น").
TEST_F(KavoSettingsSheetTest, EveryTabsWrappingTextsKeepTheirWordsWholeInKoreanAndThai) {
    for (const VornLanguage language : {VornLanguage::ko, VornLanguage::th}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        auto& settingsSheet = open();
        int wrapped = 0;
        for (const auto tab : allSettingsTabs) {
            SCOPED_TRACE(KavoSettingsTabs::rawValue(tab));
            settingsSheet.select(tab);
            // Every section opened, so the texts inside (the performance tab's memory figures) are laid out too.
            findWidget<Gtk::Expander>(settingsSheet, [](Gtk::Expander& section) {
                section.set_expanded(true);
                return false;
            });
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(settingsSheet, 3)));
            findWidget<Gtk::Label>(settingsSheet, [&](Gtk::Label& label) {
                // Skips labels that do not wrap, are not on show, as those of the other tabs, or
                // fit on one line: none of them has a line break to judge.
                if (!label.get_wrap() || !label.is_drawable() || label.get_layout()->get_line_count() < 2) return false;
                ++wrapped;
                // Two separate demands: the label carries its marks for word boundaries, and the
                // lines as laid out really keep to them.
                EXPECT_TRUE(marksItsWords(label)) << label.get_text();
                EXPECT_EQ(wordsOnLines(label).parted, std::vector<std::string>{}) << label.get_text();
                return false;
            });
            writeScreenshot(*settingsSheet.get_child(),
                            artefactsDirectory() / fmt::format("settings-{}-{}.png", KavoSettingsTabs::rawValue(tab),
                                                               language.rawValue()));
        }
        // A floor, so that the loop cannot pass because the filter above let nothing through.
        EXPECT_GE(wrapped, 5) << "texts of the tabs that take more than one line";
        sheet.reset();
    }
}

// The pictures are for looking at; what is checked is that the sheet keeps its width in each
// language, however long the words. The file names hold tab and language, and these six languages
// leave the Korean and Thai pictures of the test above in place.
TEST_F(KavoSettingsSheetTest, PicturesOfEveryTabInSixLanguages) {
    for (const VornLanguage language :
         {VornLanguage::en, VornLanguage::tr, VornLanguage::ar, VornLanguage::fa, VornLanguage::ru, VornLanguage::fr}) {
        vm->settingsCommands().setLanguage(language);
        auto& settingsSheet = open();
        VornLayoutDirection::apply(settingsSheet, language);
        for (const auto tab : allSettingsTabs) {
            settingsSheet.select(tab);
            // Applied again after each change of tab, so that the widgets of the tab now showing
            // have the direction too before the picture is taken.
            VornLayoutDirection::apply(settingsSheet, language);
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(settingsSheet, 3)));
            EXPECT_EQ(settingsSheet.get_width(), KavoSettingsSheet::width);
            writeScreenshot(*settingsSheet.get_child(),
                            artefactsDirectory() / fmt::format("settings-{}-{}.png", KavoSettingsTabs::rawValue(tab),
                                                               language.rawValue()));
        }
        sheet.reset();
    }
    // Four of the six languages read from left to right and two, Arabic and Persian, from right to
    // left; the parent is left in the direction of English.
    VornLayoutDirection::apply(parent, VornLanguage::en);
}

}  // namespace
}  // namespace vorn::test::workspace
