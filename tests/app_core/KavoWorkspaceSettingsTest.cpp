/*
 * Covers the state that belongs to the workspace as a whole: toasts, the attention banner, saved
 * settings, the control server, launch at login, the right panel, and do-not-disturb with its
 * snooze. Set-up builds the workspace and runs its first redraw, so each test counts just the dock
 * plans that it causes itself. A settings change is visible in memory at once, while the dock
 * waits for runPending(), and toasts and snoozes end when scheduler.advance() reaches their time.
 * The wall clock can also be moved by itself, which separates what is computed from the time from
 * what a task does.
 */
#include "WorkspaceFixture.hpp"

#include "kit/Localization/VornText.hpp"

#include <chrono>
#include <fstream>
#include <regex>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

class KavoWorkspaceSettingsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        make();
        // Draws what the start has queued before the plans are counted. Without this turn, that
        // plan would show up in the first summaries() of a test.
        scheduler.runPending();
        drawn = dock->applied.size();
    }
    // Do-not-disturb in each plan the dock got since the set-up's turn.
    std::vector<bool> summaries() const {
        std::vector<bool> dnd;
        for (auto plan = dock->applied.begin() + static_cast<std::ptrdiff_t>(drawn); plan != dock->applied.end();
             ++plan)
            dnd.push_back(plan->doNotDisturb);
        return dnd;
    }
    // Number of dock plans at the end of the set-up; summaries() begins at this offset.
    std::size_t drawn = 0;
};

TEST_F(KavoWorkspaceSettingsTest, ToastsLastFourSecondsFromTheLatestOne) {
    vm->serviceAdding().toasts.showToast(toastWords("first", "birinci"), "a");
    const auto firstID = vm->presentation().toast().get()->id;
    scheduler.advance(3s);
    // Shown at 3 s, so it is due to go at 7 s. At 6 s the first toast's end, due at 4 s, has
    // passed without removing it, and at 7 s it goes. Because the texts are equal, the id is what
    // tells the two apart.
    vm->serviceAdding().toasts.showToast(toastWords("first", "birinci"), "a");  // equal text, a different toast
    EXPECT_NE(vm->presentation().toast().get()->id, firstID);
    scheduler.advance(3s);
    EXPECT_EQ(toastText(), "first");  // the first task's end removed nothing
    scheduler.advance(1s);
    EXPECT_FALSE(vm->presentation().toast().get());

    vm->serviceAdding().toasts.showToast(toastWords("action", "eylem"), "b", false, toastWords("Reveal", "Göster"),
                                         std::nullopt);
    // Dismissing must also make the pending end harmless. This toast would have ended 4 s after it
    // was shown; "next" comes at 2 s, is checked at 5 s, and must still be there.
    vm->presentation().dismissToast();  // the banner's button
    scheduler.advance(2s);
    vm->serviceAdding().toasts.showToast(toastWords("next", "sonraki"), "c");
    scheduler.advance(3s);
    EXPECT_EQ(toastText(), "next");
}

TEST_F(KavoWorkspaceSettingsTest, AToastOnScreenIsWordedAgainWhenTheLanguageChanges) {
    // A finished download raises a toast with a button and a file to reveal, so the language
    // change has both a text and a button title to put into new words.
    pool->reports.downloadEnds->downloadCompleted("/home/u/Downloads/report.pdf", "report.pdf");
    const auto shown = *vm->presentation().toast().get();
    scheduler.advance(3s);
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    ASSERT_TRUE(vm->presentation().toast().get());
    EXPECT_EQ(vm->presentation().toast().get()->id,
              shown.id);  // the same toast, not a new one with a fresh four seconds
    EXPECT_EQ(toastText(), "report.pdf İndirilenler'e kaydedildi");
    EXPECT_EQ(vm->presentation().toast().get()->actionTitle, "Klasörde Göster");
    EXPECT_EQ(vm->presentation().toast().get()->revealFileURL, shown.revealFileURL);
    // 3 s before the change of language and 1 s after it make the usual four: the new wording did
    // not restart the time.
    scheduler.advance(1s);
    EXPECT_FALSE(vm->presentation().toast().get());

    vm->settingsCommands().setLanguage(VornLanguage::en);  // brings back no toast that has gone
    EXPECT_FALSE(vm->presentation().toast().get());
    // An unwritable login item is an easy way to get a toast without a button.
    loginItem->writable = false;
    vm->settingsCommands().setLaunchAtLogin(true);
    vm->settingsCommands().setLanguage(VornLanguage::de);  // a catalog language
    EXPECT_EQ(toastText(),
              vornText("Could not update autostart login item.", "Açılış öğesi güncellenemedi.", VornLanguage::de));
    EXPECT_NE(toastText(), "Could not update autostart login item.");
    EXPECT_FALSE(vm->presentation().toast().get()->actionTitle);
}

TEST_F(KavoWorkspaceSettingsTest, TheBannerNeedsAReasonAndKeepsNamesAsGiven) {
    // The blanks around all three texts are deliberate: the reason is trimmed, while the service
    // and agent names stay exactly as the caller gave them.
    vm->agentWorkspace().banners.requestHumanAttention(" Bank ", "  Confirm the transfer\n", " agent ");
    ASSERT_TRUE(vm->servicePaneActions().banners.humanAttentionBanner.get());
    const auto first = *vm->servicePaneActions().banners.humanAttentionBanner.get();
    EXPECT_EQ(first.reason, "Confirm the transfer");
    EXPECT_EQ(first.serviceName, " Bank ");
    EXPECT_EQ(first.sourceAgent, " agent ");
    EXPECT_EQ(first.requestedAt, clock.now());
    // A reason of nothing but blanks counts as none. The request is dropped, and the banner
    // already shown keeps its place.
    vm->agentWorkspace().banners.requestHumanAttention("x", " \n\t ", "y");
    EXPECT_EQ(vm->servicePaneActions().banners.humanAttentionBanner.get(), first);
    // A valid request replaces the banner on screen, and its new id marks it as a different one.
    vm->agentWorkspace().banners.requestHumanAttention("Bank", "Sign in", "agent");
    EXPECT_NE(vm->servicePaneActions().banners.humanAttentionBanner.get()->id, first.id);
    scheduler.advance(1h);
    EXPECT_TRUE(vm->servicePaneActions().banners.humanAttentionBanner.get());  // no timer
}

TEST_F(KavoWorkspaceSettingsTest, UpdatesSaveAndRedrawTheBadgesTheyChange) {
    // An update that changes nothing is still saved, but it queues no dock plan, since nothing the
    // badges depend on has changed.
    vm->settingsCommands().updateSettings([](KavoSettings&) {});
    scheduler.runPending();
    EXPECT_TRUE(summaries().empty());
    // The file is looked for after a flush, so that the check does not depend on when the store
    // writes.
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(std::filesystem::exists(store->settingsFile()));
    EXPECT_EQ(serversMade, 0);

    // Four settings change in one update, and the dock gets a single plan for them.
    vm->settingsCommands().updateSettings([](KavoSettings& s) {
        s.globalHotkeyEnabled = false;
        s.showMenuBarIcon = false;
        s.hideDockIcon = true;
        s.coloredDockBadges = false;
    });
    EXPECT_FALSE(store->loadSettings().coloredDockBadges);
    scheduler.runPending();
    EXPECT_EQ(summaries().size(), 1u);
    EXPECT_FALSE(dock->applied.back().usesColoredPerServiceBadges);
}

// Between the runtime's start and shut-down: the settings as they are at the start, then each change.
TEST_F(KavoWorkspaceSettingsTest, TheControlAPIFollowsItsSwitchAndPortFromTheStartToShutDown) {
    // Before the runtime starts, a new port is just remembered. The start then uses the current
    // value, which is why the first event reads 50000.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.aiAgentControlAPIPort = 50000; });
    EXPECT_EQ(serversMade, 0);
    vm->startRuntimeIfNeeded();
    // The second call finds the runtime started and does nothing, so there is one "start 50000".
    vm->startRuntimeIfNeeded();
    EXPECT_EQ(serverEvents, std::vector<std::string>{"start 50000"});
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.aiAgentControlAPIPort = 50001; });
    vm->prepareForTermination();
    // After shut-down the settings can still change, but the server no longer follows them: 50002
    // is not in the events. The port change before it reused the one server, with no "stop" in
    // between.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.aiAgentControlAPIPort = 50002; });
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"start 50000", "start 50001", "stop"}));
    EXPECT_EQ(serversMade, 1);
}

TEST_F(KavoWorkspaceSettingsTest, LaunchAtLoginShowsWhatIsOnDisk) {
    loginItem->writable = false;
    vm->settingsCommands().setLaunchAtLogin(true);
    // The switch shows what is on disk and not what was asked for, so a failed write leaves it off
    // and raises a warning.
    EXPECT_FALSE(vm->settingsEditing().state.launchAtLogin.get());
    EXPECT_TRUE(vm->presentation().toast().get()->isWarning);
    EXPECT_EQ(toastText(), "Could not update autostart login item.");

    loginItem->writable = true;
    vm->presentation().dismissToast();
    vm->settingsCommands().setLaunchAtLogin(true);
    EXPECT_TRUE(vm->settingsEditing().state.launchAtLogin.get());
    vm->settingsCommands().setLaunchAtLogin(false);
    vm->settingsCommands().setLaunchAtLogin(false);  // already gone: quietly fine
    EXPECT_FALSE(vm->settingsEditing().state.launchAtLogin.get());
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspaceSettingsTest, TheAssistantPanelOpensOnTheAssistantThenCloses) {
    ASSERT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    ASSERT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::feed);
    // The panel is already open on the feed. Asking for another mode changes what it shows and
    // keeps it open; asking for the mode on screen, as the next call does, closes it.
    vm->windowPanels().rightPanel.toggleRightPanel(KavoRightPanelMode::aiChat);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    vm->windowPanels().rightPanel.toggleRightPanel(KavoRightPanelMode::aiChat);
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    // Closing hides the panel but keeps its mode in the settings.
    EXPECT_EQ(store->loadSettings().rightPanelMode, KavoRightPanelMode::aiChat);
    scheduler.runPending();
    EXPECT_TRUE(summaries().empty());
}

TEST_F(KavoWorkspaceSettingsTest, TogglingDoNotDisturbSavesSyncsAndSaysSo) {
    // No value means flip the current state; a value, as in the last call of this test, sets that
    // state.
    vm->doNotDisturbControl().toggleDoNotDisturb(std::nullopt);
    scheduler.runPending();
    EXPECT_TRUE(store->loadSettings().doNotDisturb);
    EXPECT_EQ(toastText(), "Do Not Disturb ON — alerts silenced");
    EXPECT_EQ(vm->presentation().toast().get()->symbolName, "bell.slash.fill");
    vm->doNotDisturbControl().toggleDoNotDisturb(std::nullopt);
    scheduler.runPending();
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_EQ(toastText(), "Do Not Disturb OFF");
    vm->doNotDisturbControl().toggleDoNotDisturb(false);  // unchanged, still said, and nothing to draw anew
    scheduler.runPending();
    EXPECT_EQ(toastText(), "Do Not Disturb OFF");
    // Three calls but two plans. Running the scheduler after each call lets on and off be drawn
    // one by one, and setting the same state again adds no plan.
    EXPECT_EQ(summaries(), (std::vector<bool>{true, false}));
}

TEST_F(KavoWorkspaceSettingsTest, ASnoozeIsClampedAndEndsByItselfOnlyWhileStillOn) {
    // Snoozes are held between 5 and 720 minutes: 0 is raised to 5 here, and 1000 is lowered to
    // 720 further down.
    vm->doNotDisturbControl().snoozeDoNotDisturb(0);
    EXPECT_EQ(vm->doNotDisturbControl().dndSnoozeUntil().get(), clock.now() + 5min);
    // The pattern checks the form of the end time and not its digits; the minutes in brackets are
    // the clamped value.
    EXPECT_TRUE(std::regex_match(toastText(), std::regex(R"(Do Not Disturb until \d\d:\d\d \(5 min\))")));
    ASSERT_TRUE(vm->doNotDisturbControl().dndSnoozeEndTimeFormatted());
    EXPECT_TRUE(std::regex_match(*vm->doNotDisturbControl().dndSnoozeEndTimeFormatted(), std::regex(R"(\d\d:\d\d)")));

    vm->doNotDisturbControl().snoozeDoNotDisturb(1000);  // replaces the first
    EXPECT_TRUE(std::regex_search(toastText(), std::regex(R"(\(720 min\))")));
    scheduler.advance(5min);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);  // the first snooze's end did nothing
    // 5 + 715 = 720 minutes since the second snooze began, so this step reaches its end exactly.
    scheduler.advance(715min);
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    EXPECT_EQ(toastText(), "Focus snooze ended — notifications restored");
    EXPECT_FALSE(store->loadSettings().doNotDisturb);

    // Switched off elsewhere meanwhile: the end clears the time and says nothing.
    vm->doNotDisturbControl().snoozeDoNotDisturb(30);
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.doNotDisturb = false; });
    vm->presentation().dismissToast();
    scheduler.advance(30min);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspaceSettingsTest, SwitchingOnDuringASnoozeKeepsItOnForGood) {
    vm->doNotDisturbControl().snoozeDoNotDisturb(30);
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeEndTimeFormatted());
    // Well past the 30 minutes. The explicit switch has dropped the snooze, so its old end must
    // not turn do-not-disturb off.
    scheduler.advance(2h);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
}

TEST_F(KavoWorkspaceSettingsTest, TheEndTimeDisappearsOnceItHasPassed) {
    vm->doNotDisturbControl().snoozeDoNotDisturb(10);
    // The formatted time is checked against the wall clock each time it is asked for, while the
    // stored end stays until the task clears it. That is why the two answers differ here.
    clock.setWall(clock.now() + 11min);  // the wall clock moved; the task has not run yet
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeEndTimeFormatted());
    EXPECT_TRUE(vm->doNotDisturbControl().dndSnoozeUntil().get());
}

TEST_F(KavoWorkspaceSettingsTest, FailedSettingsSavesAreLoggedAndTheChangeStays) {
    // Puts a plain file where the store's directory was, so that writing below it fails. The inner
    // braces close the file before the update runs.
    std::filesystem::remove_all(store->baseDirectory());
    { std::ofstream blocker(store->baseDirectory()); }
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.hideDockIcon = true; });
    // A failed save does not roll the change back: memory keeps the new value, while flush() and
    // the log report the failure.
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().hideDockIcon);
    EXPECT_FALSE(store->flush());
    const auto entries = logger.recentEntries(1);
    ASSERT_EQ(entries.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message is left open, since it can
    // differ with the error.
    EXPECT_EQ(entries[0].message.rfind("Failed to save settings: ", 0), 0u);
}

}  // namespace
}  // namespace vorn::test::workspace
