#pragma once

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app_core/agent/AgentFakes.hpp"
#include "support/unit/ManualScheduler.hpp"

namespace vorn::test {

// A driver on a fake workspace and pool, with time moved by hand.
struct AgentDriverHarness {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    TaggedAgentScripts scripts;
    FakeWebViewPool pool{scheduler};
    FakeAgentWorkspace vm{pool};
    KavoAgentActionDriver driver{vm, scripts, scheduler};
};

}  // namespace vorn::test
