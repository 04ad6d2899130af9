/*
 * Holds a snapshot of log entries and releases that changes only when a method is called; loading,
 * filtering and clearing all end in refresh(), so the entries follow the current level.
 */
#include "kit/Design/VornVersionLogsViewState.hpp"

#include "kit/Utilities/VornReleaseLogReader.hpp"

namespace vorn {

void VornVersionLogsViewState::reloadAll(const VornAppLogger& logger, std::string_view appName,
                                         const std::vector<VornReleaseLogRecord>& fallbackReleases) {
    releases_ = VornReleaseLogReader::loadBundled(appName);
    if (releases_.empty()) releases_ = fallbackReleases;
    refresh(logger);
}

void VornVersionLogsViewState::selectMinLevel(VornLogLevel level, const VornAppLogger& logger) {
    selectedMinLevel_ = level;
    refresh(logger);
}

void VornVersionLogsViewState::refresh(const VornAppLogger& logger) {
    entries_ = logger.recentEntries(listedEntries, selectedMinLevel_);
}

// Reads the logger afresh with a higher limit than the list, so the copy can hold entries the rows
// don't show.
std::string VornVersionLogsViewState::copyText(const VornAppLogger& logger) {
    auto text = logger.exportPlainText(copiedEntries, selectedMinLevel_);
    copiedToast_ = true;
    return text;
}

void VornVersionLogsViewState::clear(VornAppLogger& logger) {
    logger.clear();
    refresh(logger);
}

std::string VornVersionLogsViewState::timeColumn(std::string_view timestamp) {
    const auto separator = timestamp.find('T');
    // A stamp ending in "T09:05:07.123Z" leaves "09:05:07.123Z" here, and the cut to 8 gives
    // "09:05:07".
    const auto time = separator == std::string_view::npos ? timestamp : timestamp.substr(separator + 1);
    return std::string(time.substr(0, 8));
}

}  // namespace vorn
