#pragma once

#include <optional>
#include <string>
#include <string_view>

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

    // One compact JSON object with sorted keys and no line feed.
    std::string toJsonLine() const;
    // Any JSON object with the seven keys, all strings, and a known level; nothing otherwise.
    static std::optional<VornLogEntry> fromJsonLine(std::string_view line);

    bool operator==(const VornLogEntry&) const = default;
};

}  // namespace vorn
