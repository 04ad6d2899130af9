/*
 * Checks that toggling the compact sidebar reaches the stored settings, and that a second toggle
 * brings back the starting value.
 */
#include "app_core/rules/RulePartsFixture.hpp"

namespace vorn::test::rules {
namespace {

class KavoWindowPanelCommandsTest : public RulePartsFixture {
protected:
    KavoWindowPanelCommands& panels() { return parts->windowPanelCommands; }
};

TEST_F(KavoWindowPanelCommandsTest, TheCompactRailIsKeptInTheSettings) {
    makeWithABC();
    // Copied by value, since the toggles change the settings it is read from.
    const bool compact = settings().compactSidebar;
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, !compact);
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, compact);
}

}  // namespace
}  // namespace vorn::test::rules
