#include "kit/Utilities/VornLogEntry.hpp"

#include <nlohmann/json.hpp>

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& entry, auto& fields) {
    fields.required("id", entry.id);
    fields.required("timestamp", entry.timestamp);
    fields.required("level", entry.level);
    fields.required("category", entry.category);
    fields.required("message", entry.message);
    fields.required("version", entry.version);
    fields.required("build", entry.build);
};

}  // namespace

JsonResult<VornLogEntry> VornLogEntry::fromJSON(const nlohmann::json& object) {
    return readJsonFields(object, "log line", VornLogEntry{}, recordFields);
}

nlohmann::json VornLogEntry::toJSON() const { return writeJsonFields(*this, recordFields); }

std::string VornLogEntry::toJsonLine() const {
    // Invalid UTF-8 in a message is replaced rather than losing the line.
    const std::string compact = toJSON().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    auto entry = fromJSON(*json);
    if (!entry) return std::nullopt;
    return std::move(*entry);
}

}  // namespace vorn
