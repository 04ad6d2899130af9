/*
 * Runs settings commands on freshly made parts and compares the settings held, the settings stored
 * and the number of plans the dock applied. The expected record is a copy of the starting one with
 * just the intended change, so a command that also touches another field fails the comparison.
 * Pending scheduler work has to run before the dock's plans are counted. The login item and the
 * language are checked against their own stand-alone objects, as their state is kept there.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <functional>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoSettingsCommandsTest : public RulePartsFixture {
protected:
    // The constructor runs before SetUp(), so start already holds this port when the parts are
    // made from it.
    KavoSettingsCommandsTest() { start.aiAgentControlAPIPort = 4000; }
    void SetUp() override { makeWithABC(start); }
    // Goes through parts at each call instead of keeping a reference, so it still reaches the
    // right object after a case calls makeWithABC() again.
    KavoSettingsCommands& commands() { return parts->settingsCommands; }

    KavoSettings start;
};

TEST_F(KavoSettingsCommandsTest, AChangeSavesTheRecordAndRedrawsTheBadgesItShows) {
    struct Case {
        const char* name;
        std::function<void(KavoSettings&)> edit;
        // Cases that leave this out expect no new dock plan.
        bool badgesDrawn = false;
    };
    const std::vector<Case> cases{
        {"a field the badges do not show", [](KavoSettings& s) { s.compactSidebar = !s.compactSidebar; }},
        {"fields that switch parts beyond the record",
         [](KavoSettings& s) {
             s.hideDockIcon = true;
             s.showMenuBarIcon = false;
             s.aiAgentControlAPIPort = 4100;
         }},
        {"the badges' colours", [](KavoSettings& s) { s.coloredDockBadges = !s.coloredDockBadges; }, true},
        {"an edit that changes nothing", [](KavoSettings&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWithABC(start);
        // The count is compared as a difference, so plans applied before the command do not
        // matter.
        const auto plansBefore = dock->applied.size();
        commands().updateSettings(c.edit);
        KavoSettings expected = start;
        // Applying the same edit to a copy of start gives the full expected record: the second
        // case moves the port from 4000 to 4100 and changes two flags, and every other field must
        // stay as it was.
        c.edit(expected);
        // Checked before the pending work runs, so the held record must change within the call
        // itself.
        EXPECT_EQ(settings(), expected);
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore + (c.badgesDrawn ? 1 : 0));
        EXPECT_EQ(storedSettings(), expected);
    }
}

TEST_F(KavoSettingsCommandsTest, TheOtherRulesFieldsAreSavedWithoutRedrawingTheBadges) {
    using Mode = KavoRightPanelMode;
    struct Case {
        const char* name;
        bool drawerShown;
        Mode drawerMode;
        std::function<void(KavoSettingsCommands&)> operation;
        bool expectedShown;
        Mode expectedMode;
    };
    // A toggle hides the drawer only when it is shown and already on the panel asked for;
    // otherwise it shows that panel. Shown on feed, toggling feed hides it and toggling aiChat
    // turns it to aiChat. Hiding leaves the mode alone, and showing never hides.
    const std::vector<Case> cases{
        {"toggling the shown panel hides the drawer", true, Mode::feed,
         [](KavoSettingsCommands& c) { c.toggleRightPanel(Mode::feed); }, false, Mode::feed},
        {"toggling the other panel turns the drawer to it", true, Mode::feed,
         [](KavoSettingsCommands& c) { c.toggleRightPanel(Mode::aiChat); }, true, Mode::aiChat},
        {"toggling a hidden drawer's panel shows it", false, Mode::aiChat,
         [](KavoSettingsCommands& c) { c.toggleRightPanel(Mode::aiChat); }, true, Mode::aiChat},
        {"toggling another panel of a hidden drawer shows that one", false, Mode::feed,
         [](KavoSettingsCommands& c) { c.toggleRightPanel(Mode::aiChat); }, true, Mode::aiChat},
        {"showing the shown panel keeps it", true, Mode::aiChat,
         [](KavoSettingsCommands& c) { c.showRightPanel(Mode::aiChat); }, true, Mode::aiChat},
        {"showing the other panel turns the drawer to it", true, Mode::feed,
         [](KavoSettingsCommands& c) { c.showRightPanel(Mode::aiChat); }, true, Mode::aiChat},
        {"showing a panel of a hidden drawer", false, Mode::aiChat,
         [](KavoSettingsCommands& c) { c.showRightPanel(Mode::feed); }, true, Mode::feed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings drawer = start;
        drawer.showUnifiedFeedDrawer = c.drawerShown;
        drawer.rightPanelMode = c.drawerMode;
        makeWithABC(drawer);
        const auto plansBefore = dock->applied.size();
        c.operation(commands());
        KavoSettings expected = drawer;
        expected.showUnifiedFeedDrawer = c.expectedShown;
        expected.rightPanelMode = c.expectedMode;
        EXPECT_EQ(settings(), expected);
        // The stored record is compared before the scheduler runs, so it must be readable without
        // waiting for pending work.
        EXPECT_EQ(storedSettings(), expected);
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore);
    }

    // Works on the parts left by the last case and checks that the id reaches the stored record.
    commands().rememberSelectedService(b.id);
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id);
}

TEST_F(KavoSettingsCommandsTest, ALoginItemThatCannotBeSwitchedIsToldAndShowsWhatIsThere) {
    struct Case {
        const char* name;
        bool present;
        bool writable;
        bool enable;
        bool shown;
        bool toast;
    };
    // The setting shown follows the login item that is there, not the one asked for. The toast
    // follows the refusal, not a difference between the two: in the last case an item was asked
    // for and is present, yet the user is still told.
    const std::vector<Case> cases{
        {"switched on", false, true, true, true, false},
        {"switched off", true, true, false, false, false},
        {"refused", false, false, true, false, true},
        {"refused while one is there", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the parts are made, so anything they read from the login item while being
        // built already fits the case.
        loginItem->present = c.present;
        loginItem->writable = c.writable;
        makeWithABC(start);
        commands().setLaunchAtLogin(c.enable);
        EXPECT_EQ(parts->settings.launchAtLogin.get(), c.shown);
        EXPECT_EQ(toastText(), c.toast ? "Could not update autostart login item." : "");
    }
}

TEST_F(KavoSettingsCommandsTest, TheLanguageIsKeptByItsPreferenceAndNeverInTheRecord) {
    commands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(parts->settings.language.get(), VornLanguage::tr);
    // Exactly one choice must reach the preference, and the test stops here otherwise because
    // front() needs an element.
    ASSERT_EQ(languagePreference->chosen.size(), 1u);
    EXPECT_EQ(languagePreference->chosen.front().resolvedLanguage(), VornLanguage::tr);
    // Comparing the whole record shows that choosing a language changed none of its fields.
    EXPECT_EQ(storedSettings(), start);
}

}  // namespace
}  // namespace vorn::test::rules
