#include "kit/Utilities/VornReleaseLogRecord.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& record, auto& fields) {
    fields.orDefault("timestamp", record.timestamp);
    fields.orDefault("app", record.app);
    fields.orDefault("fromVersion", record.fromVersion);
    fields.orDefault("toVersion", record.toVersion);
    fields.orDefault("fromBuild", record.fromBuild);
    fields.orDefault("toBuild", record.toBuild);
    fields.orDefault("bumpKind", record.bumpKind);
    fields.orDefault("section", record.section);
    fields.orDefault("summary", record.summary);
    fields.orDefault("details", record.details);
    fields.orDefault("summary_i18n", record.summaryI18n);
    fields.orDefault("details_i18n", record.detailsI18n);
    fields.orDefault("gitCommit", record.gitCommit);
};

// The language's own entry, then its fallback parent's, then English, with the language it is written in; nothing
// when all are empty.
template <typename Value>
std::optional<std::pair<const Value*, VornLanguage>> bestEntry(const std::map<std::string, Value>& map,
                                                               VornLanguage language) {
    std::vector<VornLanguage> candidates{language};
    if (auto parent = language.fallbackParent()) candidates.push_back(*parent);
    candidates.push_back(VornLanguage::en);
    for (const auto candidate : candidates) {
        const auto it = map.find(std::string(candidate.rawValue()));
        if (it != map.end() && !it->second.empty()) return std::pair{&it->second, candidate};
    }
    return std::nullopt;
}

// A text of the log finished as the catalogs' are: in a right-to-left language its Latin runs isolated and each
// paragraph read from the right, though it opens with a name ("Control API …").
std::string finished(const std::string& text, VornLanguage writtenIn) {
    return LanguageValueFormat::forLanguage(writtenIn)->finished(text);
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

JsonResult<VornReleaseLogRecord> VornReleaseLogRecord::fromJSON(const nlohmann::json& json) {
    return readJsonFields(json, "release", VornReleaseLogRecord{}, recordFields);
}

nlohmann::json VornReleaseLogRecord::toJSON() const { return writeJsonFields(*this, recordFields); }

std::string VornReleaseLogRecord::id() const {
    return timestamp + "-" + app + "-" + toVersion + "-" + std::to_string(toBuild);
}

std::string VornReleaseLogRecord::shortDate() const { return std::string(UnicodeText::graphemePrefix(timestamp, 10)); }

std::string VornReleaseLogRecord::localizedSummary(VornLanguage language) const {
    const auto best = bestEntry(summaryI18n, language);
    return best ? finished(*best->first, best->second) : summary;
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
    const auto best = bestEntry(detailsI18n, language);
    if (!best) return details;
    std::vector<std::string> out;
    out.reserve(best->first->size());
    for (const auto& detail : *best->first) out.push_back(finished(detail, best->second));
    return out;
}

}  // namespace vorn
