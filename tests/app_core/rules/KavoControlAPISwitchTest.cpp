/*
 * Checks when the control API's listener starts, moves and stops as settings change. Edits go
 * through the settings commands, and the switch reacts to them only between follow and stop. The
 * fixture collects the resulting server calls as text and counts the servers made, so each test
 * compares a whole sequence of events and not just the final state.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoControlAPISwitchTest : public RulePartsFixture {
protected:
    KavoControlAPISwitch& controlAPI() { return parts->controlAPISwitch; }
    void change(const std::function<void(KavoSettings&)>& edit) { parts->settingsCommands.updateSettings(edit); }
};

TEST_F(KavoControlAPISwitchTest, ListensFromTheStartAsTheSettingsSayAndFollowsEachChangeOfSwitchOrPort) {
    using Edit = std::function<void(KavoSettings&)>;
    const Edit off = [](KavoSettings& s) { s.aiAgentControlAPIEnabled = false; };
    const Edit on = [](KavoSettings& s) { s.aiAgentControlAPIEnabled = true; };
    const auto port = [](std::int64_t p) -> Edit { return [p](KavoSettings& s) { s.aiAgentControlAPIPort = p; }; };
    struct Case {
        const char* name;
        bool onAtStart;
        std::vector<Edit> edits;
        std::vector<std::string> events;
    };
    // Ports are clamped, not cut to 16 bits: 70000 becomes 65535, and 69536, which would wrap to
    // 4000, becomes 65535 as well. That is the port already in use, so it adds no event, and -1
    // then gives 0.
    const std::vector<Case> cases{
        {"on at the start", true, {}, {"start 4000"}},
        {"off at the start", false, {}, {}},
        {"a new port while listening moves it", true, {port(4100)}, {"start 4000", "start 4100"}},
        {"switched off, a port while off, switched on",
         true,
         {off, port(4100), on},
         {"start 4000", "stop", "start 4100"}},
        {"switched on after an off start", false, {on}, {"start 4000"}},
        {"fields that decide nothing here",
         true,
         {[](KavoSettings& s) { s.compactSidebar = !s.compactSidebar; }, port(4000)},
         {"start 4000"}},
        // A port the record should never hold does not wrap into another one.
        {"ports out of range",
         true,
         {port(70'000), port(65'536 + 4000), port(-1)},
         {"start 4000", "start 65535", "start 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings start;
        start.aiAgentControlAPIEnabled = c.onAtStart;
        start.aiAgentControlAPIPort = 4000;
        makeWithABC(start);
        // Cleared after the parts are built, so that only what follows is counted.
        serverEvents.clear();
        serversMade = 0;
        change(port(4200));  // before the start: taken as it is then
        change(port(4000));
        controlAPI().follow();
        // Following twice must act as once: a second start, or a doubled reaction to each edit,
        // would show up in the events.
        controlAPI().follow();
        for (const auto& edit : c.edits) change(edit);
        EXPECT_EQ(serverEvents, c.events);
        // One server is reused for every start and stop, and none is made while the switch has
        // never been on.
        EXPECT_EQ(serversMade, c.events.empty() ? 0 : 1);
    }
}

TEST_F(KavoControlAPISwitchTest, TheOtherRulesWritesLeaveTheListenerAlone) {
    makeWithABC();
    controlAPI().follow();
    parts->settingsCommands.rememberSelectedService(b.id);
    parts->settingsCommands.showRightPanel(KavoRightPanelMode::aiChat);
    parts->selectionCommands.selectService(c.id, true);
    parts->doNotDisturb.toggleDoNotDisturb(true);
    // These writes change the selection, the panel and Do Not Disturb, but neither the switch nor
    // the port, so the single start at the default port remains.
    EXPECT_EQ(serverEvents, std::vector<std::string>{"start 47892"});
}

TEST_F(KavoControlAPISwitchTest, StoppingEndsTheListenerAndTheFollowingAndMakesNoServerToStop) {
    makeWithABC();
    controlAPI().follow();
    controlAPI().stop();
    // This edit would move a listener that is still followed; after stop it must cause no event.
    change([](KavoSettings& s) { s.aiAgentControlAPIPort = 4100; });
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"start 47892", "stop"}));

    KavoSettings off;
    off.aiAgentControlAPIEnabled = false;
    makeWithABC(off);
    serversMade = 0;
    controlAPI().follow();
    controlAPI().stop();
    EXPECT_EQ(serversMade, 0);
}

}  // namespace
}  // namespace vorn::test::rules
