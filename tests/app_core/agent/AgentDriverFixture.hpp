#pragma once

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app_core/agent/AgentFakes.hpp"
#include "app_core/rules/RulePartsFixture.hpp"

#include <functional>
#include <string>

namespace vorn::test {

// A driver on the workspace's real parts, made without services, over the workspace tests' pool, whose
// resident pages answer one turn later; time moves by hand.
class AgentDriverFixture : public rules::RulePartsFixture {
protected:
    // A service whose address names its template, appended to the list as an import is: asleep and not
    // selected.
    KavoServiceInstance add(const std::string& name, const std::string& templateID = "custom") {
        auto added = workspace::service(name, static_cast<std::int64_t>(parts->serviceList.services.get().size()));
        added.templateID = templateID;
        added.urlString = "https://" + templateID + ".example/";
        return add(std::move(added));
    }
    KavoServiceInstance add(KavoServiceInstance added) {
        parts->serviceListCommands.appendNewServices({added});
        return added;
    }
    void select(const VornUUID& id) { parts->selectionCommands.selectService(id, false); }
    void changeSettings(const std::function<void(KavoSettings&)>& change) {
        parts->settingsCommands.updateSettings(change);
    }
    void setMode(KavoAIPermissionMode mode) {
        changeSettings([mode](KavoSettings& s) { s.aiPermissionMode = mode; });
    }
    // The banner that asks for a person, as "service|reason|agent", or empty.
    std::string humanBanner() const {
        const auto& banner = parts->banners.humanAttentionBanner.get();
        return banner ? banner->serviceName + "|" + banner->reason + "|" + banner->sourceAgent : std::string();
    }

    TaggedAgentScripts scripts;
    KavoAgentActionDriver driver{madeParts(), scripts, scheduler};

private:
    KavoAgentWorkspace madeParts() {
        pool->answersOn = &scheduler;
        make({});
        return parts->agentWorkspace();
    }
};

}  // namespace vorn::test
