/*
 * Pins the modifier bits of a hotkey, its strict JSON form, and the equality and hash that let it
 * live in an unordered set.
 */
#include "kit/System/VornHotkeyDescriptor.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

using vorn::VornHotkeyDescriptor;

TEST(VornHotkeyDescriptor, FlagsAndItsJSONForm) {
    using D = VornHotkeyDescriptor;
    EXPECT_EQ(D::cmdShiftFlag, 0x300u);
    EXPECT_EQ(D::cmdOptionFlag, 0x900u);
    // The three flags combine to 0x1A00, which is the decimal 6656 in the JSON.
    const D summon{31, D::controlFlag | D::optionFlag | D::shiftFlag};
    EXPECT_EQ(summon.carbonModifiers, 0x1A00u);
    EXPECT_EQ(summon.toJSON(), nlohmann::json::parse(R"({"keyCode": 31, "carbonModifiers": 6656})"));
    EXPECT_EQ(D::fromJSON(summon.toJSON()), summon);

    // Nothing is converted or defaulted: a missing key, a string, a negative, a null, 2^32 and an
    // array are all refused.
    for (const char* bad :
         {R"({"keyCode": 31})", R"({"keyCode": "31", "carbonModifiers": 6656})",
          R"({"keyCode": -1, "carbonModifiers": 6656})", R"({"keyCode": 31, "carbonModifiers": null})",
          R"({"keyCode": 4294967296, "carbonModifiers": 0})", "[31, 6656]"})
        EXPECT_FALSE(D::fromJSON(nlohmann::json::parse(bad))) << bad;

    // The same key code with other modifiers is a separate entry.
    const std::unordered_set<D> set{summon, summon, D{31, D::cmdShiftFlag}};
    EXPECT_EQ(set.size(), 2u);
}
