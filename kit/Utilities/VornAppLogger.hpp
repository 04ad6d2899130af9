#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Utilities/VornAppVersion.hpp"
#include "kit/Utilities/VornLogEntry.hpp"
#include "kit/Utilities/VornLogLevel.hpp"

namespace vorn {

// One application's runtime log: JSON lines in <support>/<app>/logs/<slug>.log, rotated by size,
// secrets removed before anything leaves the process, every entry mirrored to syslog.
// Safe to use from any thread.
class VornAppLogger final {
public:
    using VersionProvider = std::function<VornAppVersion()>;

    static constexpr std::uint64_t defaultMaxFileBytes = 2'097'152;
    static constexpr int defaultMaxRotatedFiles = 5;

    // The process-wide logger of `appName`, made on first request; later providers are ignored.
    static VornAppLogger& shared(std::string_view appName, VersionProvider versionProvider = {});

    // Touches no file. No directory means the default folder; floors: 4096 bytes, 1 predecessor.
    explicit VornAppLogger(std::string appName, std::optional<std::filesystem::path> directory = std::nullopt,
                           std::uint64_t maxFileBytes = defaultMaxFileBytes,
                           int maxRotatedFiles = defaultMaxRotatedFiles, VersionProvider versionProvider = {});
    VornAppLogger(const VornAppLogger&) = delete;
    VornAppLogger& operator=(const VornAppLogger&) = delete;

    void log(VornLogLevel level, std::string_view category, std::string_view message);
    void debug(std::string_view message, std::string_view category) { log(VornLogLevel::debug, category, message); }
    void info(std::string_view message, std::string_view category) { log(VornLogLevel::info, category, message); }
    void warn(std::string_view message, std::string_view category) { log(VornLogLevel::warn, category, message); }
    void error(std::string_view message, std::string_view category) { log(VornLogLevel::error, category, message); }

    // Bearer tokens, OpenAI and Google keys, and key=value secrets, in that order.
    static std::string redactSecrets(std::string_view text);

    // Newest first, from the current file only; unreadable lines are skipped and do not count.
    std::vector<VornLogEntry> recentEntries(int limit, VornLogLevel minimumLevel = VornLogLevel::debug) const;
    // The same selection as plain text, oldest first, one entry per line.
    std::string exportPlainText(int limit, VornLogLevel minimumLevel = VornLogLevel::debug) const;
    void revealInFinder() const;
    // Deletes the current file and its numbered predecessors; the folder stays.
    void clear();

    const std::string& appName() const { return appName_; }
    const std::filesystem::path& logDirectoryURL() const { return logDirectory_; }
    const std::filesystem::path& currentLogFileURL() const { return currentLogFile_; }
    std::uint64_t maxFileBytes() const { return maxFileBytes_; }
    int maxRotatedFiles() const { return maxRotatedFiles_; }
    // "com.quillmere." and the slug; names the entries in syslog.
    const std::string& systemLogSubsystem() const { return subsystem_; }

    // The application name in lower case with spaces as hyphens.
    static std::string slug(std::string_view appName);
    static std::filesystem::path defaultDirectory(std::string_view appName);

private:
    std::filesystem::path predecessor(int number) const;
    void rotateIfNeededLocked();
    void mirrorToSystemLog(VornLogLevel level, std::string_view category, std::string_view message) const;

    const std::string appName_;
    const std::filesystem::path logDirectory_;
    const std::filesystem::path currentLogFile_;
    const std::uint64_t maxFileBytes_;
    const int maxRotatedFiles_;
    const std::string subsystem_;
    const VersionProvider versionProvider_;
    mutable std::mutex lock_;
};

}  // namespace vorn
