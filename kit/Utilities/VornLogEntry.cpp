#include "kit/Utilities/VornLogEntry.hpp"

#include <nlohmann/json.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

std::string VornLogEntry::toJsonLine() const {
    const nlohmann::json object{{"build", build},           {"category", category}, {"id", id},
                                {"level", rawValue(level)}, {"message", message},   {"timestamp", timestamp},
                                {"version", version}};
    // Invalid UTF-8 in a message is replaced rather than losing the line.
    const std::string compact = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Slashes are written escaped, as the suite's other log writers do; every '/' here is inside a string.
    std::string out;
    out.reserve(compact.size() + 8);
    for (char c : compact) {
        if (c == '/') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::optional<VornLogEntry> VornLogEntry::fromJsonLine(std::string_view line) {
    const auto json = JsonFields::parse(line);
    if (!json) return std::nullopt;
    JsonFields fields(*json, "log line");
    VornLogEntry entry;
    entry.id = fields.required<std::string>("id");
    entry.timestamp = fields.required<std::string>("timestamp");
    const auto level = logLevelFromRawValue(fields.required<std::string>("level"));
    entry.category = fields.required<std::string>("category");
    entry.message = fields.required<std::string>("message");
    entry.version = fields.required<std::string>("version");
    entry.build = fields.required<std::string>("build");
    if (!fields.ok() || !level) return std::nullopt;
    entry.level = *level;
    return entry;
}

}  // namespace vorn
