/*
 * Turns a JSON-lines release log into records, newest first. loadBundled locates the shipped file
 * and hands it to load, which reads it whole, cuts it into lines, parses each non-empty one and
 * filters by app. A missing file or an unreadable line shows up as fewer records, not as an error.
 */
#include "kit/Utilities/VornReleaseLogReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "kit/System/VornResources.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

std::vector<VornReleaseLogRecord> VornReleaseLogReader::loadBundled(std::optional<std::string_view> forApp) {
    const auto directory = VornResources::directory();
    if (directory.empty()) return {};
    return load(directory / "release-log.jsonl", forApp);
}

std::vector<VornReleaseLogRecord> VornReleaseLogReader::load(const std::filesystem::path& file,
                                                             std::optional<std::string_view> forApp) {
    std::vector<VornReleaseLogRecord> out;
    const auto text = readWholeFile(file);
    // A single invalid UTF-8 sequence drops the whole log, not just the line that holds it.
    if (!text || text->empty() || !UnicodeText::isValidUtf8(*text)) return out;
    const std::optional<std::string> wanted =
        forApp ? std::optional<std::string>(UnicodeText::lowercased(*forApp)) : std::nullopt;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const auto cut = rest.find('\n');
        const std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (line.empty()) continue;
        // The last argument turns exceptions off, so a malformed line comes back as a discarded
        // value and the loop can go on.
        auto record = VornReleaseLogRecord::fromJSON(nlohmann::json::parse(line, nullptr, false));
        if (!record) continue;
        if (wanted && UnicodeText::lowercased(record->app) != *wanted) continue;
        out.push_back(std::move(*record));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace vorn
