#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornLogLevel.hpp"

namespace vorn {

// One line of an application log.
struct VornLogEntry {
    std::string id;
    std::string timestamp;
    VornLogLevel level = VornLogLevel::info;
    std::string category;
    std::string message;
    std::string version;
    std::string build;

    // The seven members, each required: strings, and a known level.
    static JsonResult<VornLogEntry> fromJSON(const nlohmann::json& object);
    nlohmann::json toJSON() const;

    // One compact JSON object with sorted keys and no line feed.
    std::string toJsonLine() const;
    // A line holding what `fromJSON` reads; nothing otherwise.
    static std::optional<VornLogEntry> fromJsonLine(std::string_view line);

    bool operator==(const VornLogEntry&) const = default;
};

}  // namespace vorn
