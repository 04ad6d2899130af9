#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteCommandKind.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// One command from one suite app to another, as it lies in a pending-command file.
struct VornSuiteCommandEnvelope {
    VornUUID id;
    std::chrono::system_clock::time_point timestamp;  // whole seconds in the file
    VornSuiteApp sourceApp = VornSuiteApp::vornKavo;
    VornSuiteApp targetApp = VornSuiteApp::vornKavo;
    VornSuiteCommandKind kind = VornSuiteCommandKind::brevikSmartOffload;
    // The process the command is about (for example the one to freeze).
    std::optional<std::int32_t> targetPID;
    // A name the command is about: a machine, a process, a workflow, a title.
    std::optional<std::string> targetName;
    // Free argument text: a path, a query, a URL, a prompt, an on/off word or a small JSON object.
    std::optional<std::string> payload;

    // A new command made now, with a fresh random id.
    static VornSuiteCommandEnvelope make(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to,
                                         std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                                         std::optional<std::string> payload);

    // The five first members required; absent options are left out when written.
    nlohmann::json toJSON() const;
    static JsonResult<VornSuiteCommandEnvelope> fromJSON(const nlohmann::json& value);

    bool operator==(const VornSuiteCommandEnvelope&) const = default;
};

}  // namespace vorn
