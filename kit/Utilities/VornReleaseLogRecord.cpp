#include "kit/Utilities/VornReleaseLogRecord.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

JsonResult<std::vector<std::string>> readLines(const nlohmann::json& json, const std::string& where) {
    return JsonFields::readList<std::string>(json, where, JsonFields::readValue<std::string>);
}

// An object of language code to `Value`, each read by `readOne`.
template <typename Value, typename ReadOne>
auto mapReader(ReadOne readOne) {
    return [readOne](const nlohmann::json& json, const std::string& where) -> JsonResult<std::map<std::string, Value>> {
        if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
        std::map<std::string, Value> out;
        for (const auto& [code, item] : json.items()) {
            auto value = readOne(item, where + "." + code);
            if (!value) return tl::unexpected(value.error());
            out.emplace(code, std::move(*value));
        }
        return out;
    };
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

// A word of the log in the language where it is one of `known` (English, Turkish), else as a value.
template <std::size_t count>
std::string shownWord(const std::string& word, const std::array<std::pair<const char*, const char*>, count>& known,
                      VornLanguage language) {
    for (const auto& pair : known)
        if (word == pair.first) return vornText(pair.first, pair.second, language);
    return LanguageValueFormat::forLanguage(language)->inserted(word);
}

}  // namespace

std::optional<VornReleaseLogRecord> VornReleaseLogRecord::fromJson(const nlohmann::json& json) {
    JsonFields fields(json, "release");
    VornReleaseLogRecord r;
    r.timestamp = fields.value<std::string>("timestamp", r.timestamp);
    r.app = fields.value<std::string>("app", r.app);
    r.fromVersion = fields.value<std::string>("fromVersion", r.fromVersion);
    r.toVersion = fields.value<std::string>("toVersion", r.toVersion);
    r.fromBuild = fields.value<std::int64_t>("fromBuild", r.fromBuild);
    r.toBuild = fields.value<std::int64_t>("toBuild", r.toBuild);
    r.bumpKind = fields.value<std::string>("bumpKind", r.bumpKind);
    r.section = fields.value<std::string>("section", r.section);
    r.summary = fields.value<std::string>("summary", r.summary);
    r.details = fields.optionalObject<std::vector<std::string>>("details", readLines).value_or(r.details);
    r.summaryI18n = fields
                        .optionalObject<std::map<std::string, std::string>>(
                            "summary_i18n", mapReader<std::string>(JsonFields::readValue<std::string>))
                        .value_or(r.summaryI18n);
    r.detailsI18n = fields
                        .optionalObject<std::map<std::string, std::vector<std::string>>>(
                            "details_i18n", mapReader<std::vector<std::string>>(readLines))
                        .value_or(r.detailsI18n);
    r.gitCommit = fields.value<std::string>("gitCommit", r.gitCommit);
    if (!fields.ok()) return std::nullopt;
    return r;
}

nlohmann::json VornReleaseLogRecord::toJson() const {
    return nlohmann::json{
        {"timestamp", timestamp}, {"app", app},         {"fromVersion", fromVersion},  {"toVersion", toVersion},
        {"fromBuild", fromBuild}, {"toBuild", toBuild}, {"bumpKind", bumpKind},        {"section", section},
        {"summary", summary},     {"details", details}, {"summary_i18n", summaryI18n}, {"details_i18n", detailsI18n},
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

std::string VornReleaseLogRecord::localizedBumpKind(VornLanguage language) const {
    static constexpr std::array<std::pair<const char*, const char*>, 4> kinds{
        {{"build", "derleme"}, {"patch", "yama"}, {"minor", "ara"}, {"major", "ana"}}};
    return shownWord(bumpKind, kinds, language);
}

std::string VornReleaseLogRecord::localizedSection(VornLanguage language) const {
    // The sections of a conventional changelog.
    static constexpr std::array<std::pair<const char*, const char*>, 6> sections{
        {{"Added", "Eklendi"},
         {"Changed", "Değişti"},
         {"Deprecated", "Kullanımdan Kalkacak"},
         {"Removed", "Kaldırıldı"},
         {"Fixed", "Düzeltildi"},
         {"Security", "Güvenlik"}}};
    return shownWord(section, sections, language);
}

std::vector<std::string> VornReleaseLogRecord::localizedDetails(VornLanguage language) const {
    const auto* best = bestEntry(detailsI18n, language);
    return best != nullptr ? *best : details;
}

}  // namespace vorn
