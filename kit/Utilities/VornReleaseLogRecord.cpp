#include "kit/Utilities/VornReleaseLogRecord.hpp"

#include <nlohmann/json.hpp>

#include <limits>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Each reader leaves `out` alone when the key is absent or null and fails on a wrong type.
const nlohmann::json* present(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

bool read(const nlohmann::json& object, const char* key, std::string& out) {
    const auto* value = present(object, key);
    if (value == nullptr) return true;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

bool read(const nlohmann::json& object, const char* key, std::int64_t& out) {
    const auto* value = present(object, key);
    if (value == nullptr) return true;
    if (!value->is_number_integer()) return false;
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return false;
    out = value->get<std::int64_t>();
    return true;
}

bool readLines(const nlohmann::json& value, std::vector<std::string>& out) {
    if (!value.is_array()) return false;
    std::vector<std::string> lines;
    for (const auto& line : value) {
        if (!line.is_string()) return false;
        lines.push_back(line.get<std::string>());
    }
    out = std::move(lines);
    return true;
}

bool read(const nlohmann::json& object, const char* key, std::vector<std::string>& out) {
    const auto* value = present(object, key);
    return value == nullptr || readLines(*value, out);
}

template <typename Value, typename ReadOne>
bool readMap(const nlohmann::json& object, const char* key, std::map<std::string, Value>& out, ReadOne readOne) {
    const auto* value = present(object, key);
    if (value == nullptr) return true;
    if (!value->is_object()) return false;
    std::map<std::string, Value> map;
    for (const auto& [code, item] : value->items())
        if (!readOne(item, map[code])) return false;
    out = std::move(map);
    return true;
}

// The language's own entry, then its fallback parent's, then English; nothing when all are empty.
template <typename Value>
const Value* bestEntry(const std::map<std::string, Value>& map, VornLanguage language) {
    std::vector<std::string_view> codes{language.rawValue()};
    if (auto parent = language.fallbackParent()) codes.push_back(parent->rawValue());
    codes.push_back("en");
    for (auto code : codes) {
        const auto it = map.find(std::string(code));
        if (it != map.end() && !it->second.empty()) return &it->second;
    }
    return nullptr;
}

}  // namespace

std::optional<VornReleaseLogRecord> VornReleaseLogRecord::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    VornReleaseLogRecord r;
    const bool ok =
        read(json, "timestamp", r.timestamp) && read(json, "app", r.app) && read(json, "fromVersion", r.fromVersion) &&
        read(json, "toVersion", r.toVersion) && read(json, "fromBuild", r.fromBuild) &&
        read(json, "toBuild", r.toBuild) && read(json, "bumpKind", r.bumpKind) && read(json, "section", r.section) &&
        read(json, "summary", r.summary) && read(json, "details", r.details) &&
        readMap(json, "summary_i18n", r.summaryI18n,
                [](const nlohmann::json& item, std::string& out) {
                    if (!item.is_string()) return false;
                    out = item.get<std::string>();
                    return true;
                }) &&
        readMap(json, "details_i18n", r.detailsI18n, readLines) && read(json, "gitCommit", r.gitCommit);
    if (!ok) return std::nullopt;
    return r;
}

nlohmann::json VornReleaseLogRecord::toJson() const {
    return nlohmann::json{{"timestamp", timestamp}, {"app", app},           {"fromVersion", fromVersion},
                          {"toVersion", toVersion}, {"fromBuild", fromBuild}, {"toBuild", toBuild},
                          {"bumpKind", bumpKind},   {"section", section},   {"summary", summary},
                          {"details", details},     {"summary_i18n", summaryI18n}, {"details_i18n", detailsI18n},
                          {"gitCommit", gitCommit}};
}

std::string VornReleaseLogRecord::id() const {
    return timestamp + "-" + app + "-" + toVersion + "-" + std::to_string(toBuild);
}

std::string VornReleaseLogRecord::shortDate() const { return std::string(UnicodeText::graphemePrefix(timestamp, 10)); }

std::string VornReleaseLogRecord::localizedSummary(VornLanguage language) const {
    const auto* best = bestEntry(summaryI18n, language);
    return best != nullptr ? *best : summary;
}

std::vector<std::string> VornReleaseLogRecord::localizedDetails(VornLanguage language) const {
    const auto* best = bestEntry(detailsI18n, language);
    return best != nullptr ? *best : details;
}

}  // namespace vorn
