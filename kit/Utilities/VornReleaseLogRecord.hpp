#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// One release of one app of the suite, as a line of the release log.
struct VornReleaseLogRecord {
    std::string timestamp;
    std::string app;
    std::string fromVersion = "0.0.0";
    std::string toVersion = "1.0.0";
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    std::string bumpKind = "patch";
    std::string section = "Changed";
    std::string summary;
    std::vector<std::string> details;
    std::map<std::string, std::string> summaryI18n;
    std::map<std::string, std::vector<std::string>> detailsI18n;
    std::string gitCommit;

    // Missing or null keys take their defaults; a key of the wrong type makes the line unreadable.
    static JsonResult<VornReleaseLogRecord> fromJSON(const nlohmann::json& json);
    // All thirteen keys.
    nlohmann::json toJSON() const;

    std::string id() const;
    // The first ten characters of the timestamp, unparsed.
    std::string shortDate() const;
    // The language's own text, its fallback parent's, the English one, else the plain summary; one of a
    // right-to-left language finished as its catalog's texts are, so it reads from the right.
    std::string localizedSummary(VornLanguage language) const;
    std::vector<std::string> localizedDetails(VornLanguage language) const;
    // The kind ("major") and section ("Added") in the language where they are the known words, else as they are.
    std::string localizedBumpKind(VornLanguage language) const;
    std::string localizedSection(VornLanguage language) const;

    bool operator==(const VornReleaseLogRecord&) const = default;
};

}  // namespace vorn
