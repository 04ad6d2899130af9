#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/Utilities/VornReleaseLogRecord.hpp"

namespace vorn {

// Reads the release log (JSON lines, oldest first) and answers newest first. Never fails.
class VornReleaseLogReader {
public:
    // The shipped release-log.jsonl; nothing when it is not there.
    static std::vector<VornReleaseLogRecord> loadBundled(std::optional<std::string_view> forApp);
    // Keeps the lines of `forApp` (compared ignoring case) when given; unreadable lines are skipped.
    static std::vector<VornReleaseLogRecord> load(const std::filesystem::path& file,
                                                  std::optional<std::string_view> forApp);
};

}  // namespace vorn
