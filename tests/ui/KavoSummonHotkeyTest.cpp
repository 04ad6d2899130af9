#include "app/App/KavoSummonHotkey.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlobalHotkeyManager.hpp"
#include "support/display/XTestKeyboard.hpp"
#include "support/unit/MainLoopWait.hpp"

namespace vorn::test::workspace {
namespace {

const std::vector<KeySym> summonChord{XK_Control_L, XK_Alt_L, XK_Shift_L, XK_o};

// The summon key on the test's own display, typed through XTEST, with the workspace's settings.
class KavoSummonHotkeyTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        if (!keyboard.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
        make();
        // A second key after each press of the summon key: once its action has run, the summon key's
        // press before it has been handled too, whatever became of it.
        ASSERT_TRUE(marker.registerHotkey({0x23, VornHotkeyDescriptor::cmdShiftFlag}, [this] { ++marks; }));
    }
    // How many times the summon key summoned after one more press.
    int press() {
        keyboard.press(summonChord);
        keyboard.press({XK_Super_L, XK_Shift_L, XK_p});
        const int before = marks;
        EXPECT_TRUE(iterateMainContextUntil([&] { return marks > before; }));
        return summoned;
    }

    XTestKeyboard keyboard;
    VornGlobalHotkeyManager marker;
    int marks = 0;
    int summoned = 0;
};

TEST_F(KavoSummonHotkeyTest, TheKeyFollowsTheSettingWhoeverWritesItAReloadFromDiskToo) {
    const auto switchKey = [this](bool on) {
        vm->settingsCommands().updateSettings([on](KavoSettings& s) { s.globalHotkeyEnabled = on; });
    };
    const auto reloadWithKey = [this](bool on) {
        KavoSettings theirs = vm->settingsEditing().state.settings.get();
        theirs.globalHotkeyEnabled = on;
        saveSettings(theirs);
        vm->reloadFromDiskSilently();
    };
    const std::vector<std::pair<const char*, std::function<void(bool)>>> writers{{"the settings' switch", switchKey},
                                                                                 {"a reload from disk", reloadWithKey}};

    KavoSummonHotkey hotkey(vm->settingsEditing().state.settings, [this] { ++summoned; });
    EXPECT_EQ(press(), 1);
    for (const auto& [writer, setKey] : writers) {
        SCOPED_TRACE(writer);
        setKey(false);
        const int before = summoned;
        EXPECT_EQ(press(), before);
        setKey(true);
        EXPECT_EQ(press(), before + 1);
    }
    // Other changes of the record keep the one grab: a press summons once.
    vm->windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
    const int before = summoned;
    EXPECT_EQ(press(), before + 1);
}

}  // namespace
}  // namespace vorn::test::workspace
