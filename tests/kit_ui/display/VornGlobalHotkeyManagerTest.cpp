/*
 * Drives global hotkeys end to end on a real X display: each test registers combinations with a
 * manager, sends key presses through XTEST and iterates the main context until the matching action
 * has raised its counter. To show that an action did not run, the tests press a combination that
 * is still live after the dead one and wait for that, because its arrival bounds how long the
 * earlier press could take. Ids number the registrations of one manager from 1.
 */
#include "kit/Design/VornGlobalHotkeyManager.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

#include "support/display/XTestKeyboard.hpp"
#include "support/unit/MainLoopWait.hpp"

using namespace vorn;
using D = VornHotkeyDescriptor;

namespace {

// The keys that summonDescriptor() must answer to, Ctrl+Alt+Shift+O. If the descriptor changes,
// this has to change with it, or the presses match nothing.
const std::vector<KeySym> summonChord{XK_Control_L, XK_Alt_L, XK_Shift_L, XK_o};

class GlobalHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!keyboard_.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
        // The manager grabs on GDK's default display, as it does in a program that started GTK.
        ASSERT_TRUE(gtk_init_check());
    }

    test::XTestKeyboard keyboard_;
};

TEST_F(GlobalHotkeyTest, PressingTheCombinationRunsItsActionUntilItIsUnregistered) {
    VornGlobalHotkeyManager manager;
    int summoned = 0, other = 0;
    const auto id = manager.registerHotkey(VornGlobalHotkeyManager::summonDescriptor(), [&] { ++summoned; });
    ASSERT_EQ(id, 1u);
    ASSERT_EQ(manager.registerHotkey({0x23, D::cmdShiftFlag}, [&] { ++other; }), 2u);  // Super+Shift+P

    keyboard_.press(summonChord);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return summoned == 1; }));
    keyboard_.press({XK_Super_L, XK_Shift_L, XK_p});
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return other == 1; }));

    manager.unregister(*id);
    manager.unregister(99);  // unknown ids are ignored
    keyboard_.press(summonChord);
    // Still registered, so its second run tells that the summon press before it has been dealt
    // with too; only then does a count still at 1 mean anything.
    keyboard_.press({XK_Super_L, XK_Shift_L, XK_p});
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return other == 2; }));
    EXPECT_EQ(summoned, 1);
}

TEST_F(GlobalHotkeyTest, ARefusedCombinationUsesUpItsIdAndLaterOnesGoOn) {
    keyboard_.grab(XK_k, ControlMask | Mod1Mask);  // another program holds Ctrl+Alt+K
    VornGlobalHotkeyManager manager;
    EXPECT_FALSE(manager.registerHotkey({0x28, D::controlFlag | D::optionFlag}, [] {}));
    EXPECT_FALSE(manager.registerHotkey({0xFFFF, D::controlFlag}, [] {}));  // no such key
    int summoned = 0;
    // The two refusals above took ids 1 and 2, so the first success gets 3.
    EXPECT_EQ(manager.registerHotkey(VornGlobalHotkeyManager::summonDescriptor(), [&] { ++summoned; }), 3u);
    keyboard_.press(summonChord);
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return summoned == 1; }));
}

TEST_F(GlobalHotkeyTest, TheSameCombinationTwiceKeepsBothAndAllCanBeRemoved) {
    VornGlobalHotkeyManager manager;
    int first = 0, second = 0;
    const auto a = manager.registerHotkey(VornGlobalHotkeyManager::summonDescriptor(), [&] { ++first; });
    const auto b = manager.registerHotkey(VornGlobalHotkeyManager::summonDescriptor(), [&] { ++second; });
    // Both must hold an id before they are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);

    manager.unregister(*a);  // the other registration still holds the key
    keyboard_.press(summonChord);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return second == 1; }));
    EXPECT_EQ(first, 0);

    manager.unregisterAll();
    keyboard_.press(summonChord);
    // A press of another combination after it arrives after it would have.
    int later = 0;
    // unregisterAll() does not restart the numbering: after 1 and 2 comes 3.
    EXPECT_EQ(manager.registerHotkey({0x23, D::cmdShiftFlag}, [&] { ++later; }), 3u);  // Super+Shift+P
    keyboard_.press({XK_Super_L, XK_Shift_L, XK_p});
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return later == 1; }));
    EXPECT_EQ(second, 1);
}

}  // namespace
