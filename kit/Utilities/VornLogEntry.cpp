#include "kit/Utilities/VornLogEntry.hpp"

#include <nlohmann/json.hpp>

namespace vorn {

std::string VornLogEntry::toJsonLine() const {
    const nlohmann::json object{{"build", build},       {"category", category}, {"id", id},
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
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> const std::string* {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string *id = text("id"), *timestamp = text("timestamp"), *level = text("level"),
                      *category = text("category"), *message = text("message"), *version = text("version"),
                      *build = text("build");
    if (!id || !timestamp || !level || !category || !message || !version || !build) return std::nullopt;
    const auto parsedLevel = logLevelFromRawValue(*level);
    if (!parsedLevel) return std::nullopt;
    return VornLogEntry{*id, *timestamp, *parsedLevel, *category, *message, *version, *build};
}

}  // namespace vorn
