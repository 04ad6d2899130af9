#include <gtest/gtest.h>

#include "kit/System/VornMenuElement.hpp"

using namespace vorn;

// An item's accelerator as the menu shows it, and the further forms that run it: GTK compares the
// symbol a key press yields, so with Shift held the backslash key runs "bar", and "+" also runs from
// the "=" key it is typed with.
TEST(VornMenuElement, AcceleratorNamesFollowTheKeyAndModifiersAndTheKeysThatTypeThemRunThemToo) {
    const auto cmd = VornKeyModifiers::command;
    const auto shift = VornKeyModifiers::shift;
    const struct {
        std::string key;
        VornKeyModifiers modifiers;
        std::string expected;
        std::vector<std::string> alsoRunBy;
    } cases[] = {
        {"n", cmd, "<Control>n", {}},
        {"r", cmd | shift, "<Control><Shift>r", {}},
        {vornUpArrowKey, cmd | VornKeyModifiers::option, "<Control><Alt>Up", {}},
        {vornDownArrowKey, cmd | VornKeyModifiers::option, "<Control><Alt>Down", {}},
        {"+", cmd, "<Control>plus", {"<Control>equal"}},
        {"-", cmd, "<Control>minus", {}},
        {"[", cmd, "<Control>bracketleft", {}},
        {"\\", cmd | shift, "<Control><Shift>backslash", {"<Control><Shift>bar"}},
        {"\\", cmd, "<Control>backslash", {}},
        {",", cmd, "<Control>comma", {}},
        {"", cmd, "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vornAcceleratorName(c.key, c.modifiers), c.expected) << c.key;
        auto triggers = c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
        triggers.insert(triggers.end(), c.alsoRunBy.begin(), c.alsoRunBy.end());
        EXPECT_EQ(vornAcceleratorTriggers(c.key, c.modifiers), triggers) << c.key;
    }
}
