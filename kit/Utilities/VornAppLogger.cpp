/*
 * Turns each log call into an entry with a redacted message, which goes first to syslog and then,
 * as one JSON line, to the current log file. The file work runs under the logger's own lock: the
 * folder is ensured, a full file is moved to a numbered name, and the line is appended or starts a
 * new file. Reading walks that same file backwards under the same lock, and the plain-text export
 * turns the result round. Loggers requested by name live in a process-wide registry with a
 * separate lock.
 */
#include "kit/Utilities/VornAppLogger.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "kit/System/VornFileReveal.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/UnicodeRegex.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {
namespace {

struct RedactionRule {
    std::optional<UnicodeRegex> regex;
    std::string replacement;
};

// Compiled once; a pattern that does not compile is skipped.
const std::vector<RedactionRule>& redactionRules() {
    static const std::vector<RedactionRule> rules = [] {
        std::vector<RedactionRule> out;
        // The $1 in a replacement keeps the captured prefix, so "Bearer abcdefgh12" becomes
        // "Bearer [REDACTED]"; a run shorter than 8 characters does not match.
        out.push_back({UnicodeRegex::compile(R"((?i)(bearer\s+)[A-Za-z0-9._\-]{8,})"), "$1[REDACTED]"});
        out.push_back({UnicodeRegex::compile(R"(\b(sk-[A-Za-z0-9_\-]{10,})\b)"), "[REDACTED_KEY]"});
        out.push_back({UnicodeRegex::compile(R"(\b(AIza[0-9A-Za-z\-_]{16,})\b)"), "[REDACTED_KEY]"});
        // Runs last and so sees the earlier results: "token=sk-abcdefghijkl" first becomes
        // "token=[REDACTED_KEY]" and then "token=[REDACTED]".
        out.push_back({UnicodeRegex::compile(R"((?i)((?:api[_-]?key|token|secret|password)\s*[=:]\s*)[^\s,;"']+)"),
                       "$1[REDACTED]"});
        return out;
    }();
    return rules;
}

struct Registry {
    std::mutex lock;
    // std::less<> lets find() take a string_view without building a string for the lookup.
    std::map<std::string, std::unique_ptr<VornAppLogger>, std::less<>> loggers;
};

Registry& registry() {
    static Registry* instance = new Registry();  // lives for the process, also during static teardown
    return *instance;
}

// Opens without O_CREAT, so a missing file is a failure here; log() starts new files another way.
// `failure` is set only when the result is false.
bool appendToFile(const std::filesystem::path& file, std::string_view bytes, std::string& failure) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        failure = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno becomes text before close(), which may overwrite it.
            failure = "cannot write " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // write() may take only part of the bytes; the loop goes on with the remainder.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool fileExists(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int syslogPriority(VornLogLevel level) {
    switch (level) {
        case VornLogLevel::debug:
            return LOG_DEBUG;
        case VornLogLevel::info:
            return LOG_INFO;
        case VornLogLevel::warn:
        case VornLogLevel::error:
            return LOG_ERR;
    }
    return LOG_INFO;
}

}  // namespace

// Lookup and insertion share one lock, so two threads asking for the same new name get the same
// logger. Entries are not removed from the registry, so the returned reference stays valid for the
// life of the process.
VornAppLogger& VornAppLogger::shared(std::string_view appName, VersionProvider versionProvider) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.loggers.find(appName);
    if (it == r.loggers.end()) {
        it = r.loggers
                 .emplace(std::string(appName),
                          std::make_unique<VornAppLogger>(std::string(appName), std::nullopt, defaultMaxFileBytes,
                                                          defaultMaxRotatedFiles, std::move(versionProvider)))
                 .first;
    }
    return *it->second;
}

// Members are initialised in the order the class declares them, and this list depends on it: the
// default directory reads appName_, and the file path reads logDirectory_. Moving those fields
// would read them before they are set.
VornAppLogger::VornAppLogger(std::string appName, std::optional<std::filesystem::path> directory,
                             std::uint64_t maxFileBytes, int maxRotatedFiles, VersionProvider versionProvider)
    : appName_(std::move(appName)),
      logDirectory_(directory ? *directory : defaultDirectory(appName_)),
      currentLogFile_(logDirectory_ / (slug(appName_) + ".log")),
      maxFileBytes_(std::max<std::uint64_t>(maxFileBytes, 4096)),
      maxRotatedFiles_(std::max(maxRotatedFiles, 1)),
      subsystem_("com.quillmere." + slug(appName_)),
      versionProvider_(versionProvider ? std::move(versionProvider)
                                       : VersionProvider([] { return VornAppVersion::current("1.0.0", "100"); })) {}

std::string VornAppLogger::slug(std::string_view appName) {
    std::string out = UnicodeText::lowercased(appName);
    std::replace(out.begin(), out.end(), ' ', '-');
    return out;
}

std::filesystem::path VornAppLogger::defaultDirectory(std::string_view appName) {
    return VornSupportFolders::applicationSupportDirectory(appName) / "logs";
}

std::filesystem::path VornAppLogger::predecessor(int number) const {
    return currentLogFile_.string() + "." + std::to_string(number);
}

std::string VornAppLogger::redactSecrets(std::string_view text) {
    std::string out(text);
    for (const auto& rule : redactionRules())
        if (rule.regex) out = rule.regex->replaceAll(out, rule.replacement);
    return out;
}

// The entry is built and mirrored before the lock is taken, so syslog gets it even when the file
// cannot be written. A file failure is reported on stderr, not to the caller.
void VornAppLogger::log(VornLogLevel level, std::string_view category, std::string_view message) {
    const VornAppVersion version = versionProvider_();
    VornLogEntry entry{VornUUID::random().toString(),
                       IsoDate::formatWithMilliseconds(std::chrono::system_clock::now()),
                       level,
                       std::string(category),
                       redactSecrets(message),
                       version.shortVersion,
                       version.buildNumber};
    mirrorToSystemLog(level, entry.category, entry.message);
    const std::string line = entry.toJsonLine() + "\n";

    std::lock_guard guard(lock_);
    std::string failure;
    if (auto made = ensurePrivateDirectory(logDirectory_); !made) {
        failure = made.error().message;
    } else {
        rotateIfNeededLocked();
        // Rotation just above, or an earlier clear(), can leave no current file; the line then
        // becomes the whole content of a new one.
        if (fileExists(currentLogFile_)) {
            appendToFile(currentLogFile_, line, failure);
        } else if (auto written = writeFileAtomically(currentLogFile_, line); !written) {
            failure = written.error().message;
        }
    }
    if (!failure.empty())
        std::fprintf(stderr, "[VornAppLogger:%s] write failed: %s\n", appName_.c_str(), failure.c_str());
}

// The caller must hold lock_. The size is tested before the new line is added, so with a limit of
// 4096 a file of 4095 bytes still takes one more line, and one of 4096 is rotated.
void VornAppLogger::rotateIfNeededLocked() {
    struct stat st {};
    if (::stat(currentLogFile_.c_str(), &st) != 0) return;
    if (static_cast<std::uint64_t>(st.st_size) < maxFileBytes_) return;
    ::unlink(predecessor(maxRotatedFiles_).c_str());
    // Works from the highest number down so that no rename overwrites a file still to be moved:
    // with 5 predecessors, .5 is deleted, .4 becomes .5, and so on until .1 becomes .2 and leaves
    // .1 free for the current file.
    for (int n = maxRotatedFiles_ - 1; n >= 1; --n) {
        const auto from = predecessor(n);
        if (fileExists(from)) ::rename(from.c_str(), predecessor(n + 1).c_str());
    }
    ::rename(currentLogFile_.c_str(), predecessor(1).c_str());
}

// The texts are string views, which need not end in a null byte, so each is printed with an
// explicit length.
void VornAppLogger::mirrorToSystemLog(VornLogLevel level, std::string_view category, std::string_view message) const {
    ::syslog(LOG_USER | syslogPriority(level), "%s/runtime: [%.*s] %.*s", subsystem_.c_str(),
             static_cast<int>(category.size()), category.data(), static_cast<int>(message.size()), message.data());
}

std::vector<VornLogEntry> VornAppLogger::recentEntries(int limit, VornLogLevel minimumLevel) const {
    std::vector<VornLogEntry> out;
    std::lock_guard guard(lock_);
    const auto text = readWholeFile(currentLogFile_);
    if (!text || text->empty()) return out;
    std::string_view rest(*text);
    // Walk the lines from the end; a damaged line costs only itself.
    while (!rest.empty()) {
        // For "a\nb\n" the first cut is the final line feed and gives an empty line, which is
        // skipped; the next gives "b", and the last finds no line feed and takes "a".
        const auto cut = rest.find_last_of('\n', rest.size() - 1);
        const std::string_view line = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
        if (line.empty()) continue;
        auto entry = VornLogEntry::fromJsonLine(line);
        if (!entry || entry->level < minimumLevel) continue;
        out.push_back(std::move(*entry));
        if (static_cast<int>(out.size()) >= limit) break;
    }
    return out;
}

std::string VornAppLogger::exportPlainText(int limit, VornLogLevel minimumLevel) const {
    auto entries = recentEntries(limit, minimumLevel);
    std::string out;
    // The entries arrive newest first, so the reverse walk puts the oldest on top, while the limit
    // has still picked the newest ones.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!out.empty()) out += '\n';
        out += "[" + it->timestamp + "] [" + std::string(label(it->level)) + "] [v" + it->version + "#" + it->build +
               "] [" + it->category + "] " + it->message;
    }
    return out;
}

// The folder is ensured first so that there is something to open even before the first entry is
// written.
void VornAppLogger::revealInFinder() const {
    (void)ensurePrivateDirectory(logDirectory_);
    if (fileExists(currentLogFile_)) {
        VornFileReveal::showFile(currentLogFile_);
    } else {
        VornFileReveal::openFolder(logDirectory_);
    }
}

void VornAppLogger::clear() {
    std::lock_guard guard(lock_);
    ::unlink(currentLogFile_.c_str());
    for (int n = 1; n <= maxRotatedFiles_; ++n) ::unlink(predecessor(n).c_str());
}

}  // namespace vorn
