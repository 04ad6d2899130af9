#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornReleaseLogRecord.hpp"

namespace vorn {

// What the version and logs view shows and does, apart from drawing: the level filter, the newest
// log entries at or above it, the release records, and whether the log text was copied.
class VornVersionLogsViewState {
public:
    static constexpr int listedEntries = 120;
    static constexpr int copiedEntries = 250;

    VornLogLevel selectedMinLevel() const { return selectedMinLevel_; }
    const std::vector<VornLogEntry>& entries() const { return entries_; }
    const std::vector<VornReleaseLogRecord>& releases() const { return releases_; }
    // Once the text has been copied the button says so for the rest of the state's life.
    bool copiedToast() const { return copiedToast_; }

    // The shipped release log's records of `appName`, else `fallbackReleases` (never both), and the
    // log entries.
    void reloadAll(const VornAppLogger& logger, std::string_view appName,
                   const std::vector<VornReleaseLogRecord>& fallbackReleases);
    void selectMinLevel(VornLogLevel level, const VornAppLogger& logger);
    void refresh(const VornAppLogger& logger);
    // The text to put on the clipboard: up to 250 entries at or above the filter, oldest first.
    std::string copyText(const VornAppLogger& logger);
    // Deletes the log files, then lists what is left.
    void clear(VornAppLogger& logger);

    // The time column of a log row: hh:mm:ss of an ISO-8601 stamp, else the stamp's first 8 characters.
    static std::string timeColumn(std::string_view timestamp);

private:
    VornLogLevel selectedMinLevel_ = VornLogLevel::debug;
    std::vector<VornLogEntry> entries_;
    std::vector<VornReleaseLogRecord> releases_;
    bool copiedToast_ = false;
};

}  // namespace vorn
