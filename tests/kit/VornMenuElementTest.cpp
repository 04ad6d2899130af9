#include <gtest/gtest.h>

#include "kit/System/VornMenuElement.hpp"

using namespace vorn;

TEST(VornMenuElement, AcceleratorNamesFollowTheKeyAndModifiers) {
    const auto cmd = VornKeyModifiers::command;
    const auto shift = VornKeyModifiers::shift;
    const struct {
        std::string key;
        VornKeyModifiers modifiers;
        std::string expected;
    } cases[] = {
        {"n", cmd, "<Control>n"},
        {"r", cmd | shift, "<Control><Shift>r"},
        {vornUpArrowKey, cmd | VornKeyModifiers::option, "<Control><Alt>Up"},
        {vornDownArrowKey, cmd | VornKeyModifiers::option, "<Control><Alt>Down"},
        {"+", cmd, "<Control>plus"},
        {"-", cmd, "<Control>minus"},
        {"[", cmd, "<Control>bracketleft"},
        {"\\", cmd | shift, "<Control><Shift>backslash"},
        {",", cmd, "<Control>comma"},
        {"", cmd, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(vornAcceleratorName(c.key, c.modifiers), c.expected) << c.key;
}

TEST(VornMenuElement, ShiftedSymbolsAndPlusAlsoRunFromTheKeysThatTypeThem) {
    const auto cmd = VornKeyModifiers::command;
    const auto shift = VornKeyModifiers::shift;
    const struct {
        std::string key;
        VornKeyModifiers modifiers;
        std::vector<std::string> expected;
    } cases[] = {
        // With Shift held the backslash key yields "bar", which GTK compares.
        {"\\", cmd | shift, {"<Control><Shift>backslash", "<Control><Shift>bar"}},
        // "+" is the shifted "=" key: Ctrl+= zooms in as well.
        {"+", cmd, {"<Control>plus", "<Control>equal"}},
        {"\\", cmd, {"<Control>backslash"}},
        {"r", cmd | shift, {"<Control><Shift>r"}},
        {"", cmd, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(vornAcceleratorTriggers(c.key, c.modifiers), c.expected) << c.key;
}
