/*
 * The application's log is tested here from writing to export. Each entry has its secrets redacted
 * and is appended as one JSON line to a private file, which is rotated to numbered predecessors
 * once it has reached the size limit. Reading goes through the current file only, newest first,
 * and skips lines it cannot decode. The tests work in a temporary folder and add damaged or
 * oversized content by hand where the logger would not produce it. A registry hands out one shared
 * logger per name.
 */
#include "kit/Utilities/VornAppLogger.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using vorn::VornAppLogger;
using vorn::VornAppVersion;
using vorn::VornLogLevel;

namespace {

// The marker lets a comparison with an absent file fail with a readable text instead of an
// exception.
std::string contents(const fs::path& p) { return vorn::readWholeFile(p).value_or("<missing>"); }

// The stream is a temporary, so the file is flushed and closed before the next statement reads or
// appends to it.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The strings are captured by value because the logger keeps the function after the arguments are
// gone.
VornAppLogger::VersionProvider fixedVersion(std::string version, std::string build) {
    return [=] { return VornAppVersion{version, build}; };
}

class VornAppLoggerTest : public ::testing::Test {
protected:
    // Members are built in this order: logs_ needs temp_, and logger_ needs logs_. Destruction
    // runs backwards, so the folder goes last.
    vorn::test::TemporaryDirectory temp_;
    fs::path logs_ = temp_ / "logs";
    VornAppLogger logger_{"VornKavo", logs_, 4096, 5, fixedVersion("2.3.4", "57")};
};

TEST_F(VornAppLoggerTest, NamesFilesAndSystemLogAfterTheSlugAndKeepsFloors) {
    // The limits are deliberately too small: 100 bytes is raised to 4096 and 0 predecessors to 1.
    // The name becomes lower case with a hyphen for the space, both in the file name and in the
    // subsystem.
    VornAppLogger spaced("My App", temp_.path(), 100, 0, fixedVersion("1", "1"));
    EXPECT_EQ(spaced.currentLogFileURL(), temp_ / "my-app.log");
    EXPECT_EQ(spaced.systemLogSubsystem(), "com.quillmere.my-app");
    EXPECT_EQ(spaced.appName(), "My App");
    EXPECT_EQ(spaced.maxFileBytes(), 4096u);
    EXPECT_EQ(spaced.maxRotatedFiles(), 1);
    EXPECT_FALSE(fs::exists(temp_ / "my-app.log"));  // constructing touches nothing

    VornAppLogger byDefault("VornKavo");
    EXPECT_EQ(byDefault.currentLogFileURL().filename(), "vornkavo.log");
    EXPECT_EQ(byDefault.logDirectoryURL().parent_path().filename(), "VornKavo");
    EXPECT_EQ(byDefault.logDirectoryURL().parent_path().parent_path().filename(), "Quillmere");
    // This is 2 × 1024 × 1024 bytes.
    EXPECT_EQ(byDefault.maxFileBytes(), 2'097'152u);
    EXPECT_EQ(byDefault.maxRotatedFiles(), 5);
}

TEST_F(VornAppLoggerTest, WritesOnePrivateJsonLinePerEntryWithSortedKeys) {
    logger_.info("Opened https://web.example/chat token=abc123", "Lifecycle");
    logger_.error("second", "Storage");

    // Only the owner may enter the folder or read the log.
    EXPECT_EQ(vorn::test::fileModeOf(logs_), 0700u);
    EXPECT_EQ(vorn::test::fileModeOf(logger_.currentLogFileURL()), 0600u);
    const std::string text = contents(logger_.currentLogFileURL());
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    const std::string first = text.substr(0, text.find('\n'));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(first.rfind("{\"build\":\"57\",\"category\":\"Lifecycle\",\"id\":\"", 0), 0u) << first;
    // Slashes are written as \/ in the file, while the entry read back below has them plain again.
    // The token was redacted before it was stored, so it is gone from both.
    EXPECT_NE(first.find("\"level\":\"info\",\"message\":\"Opened https:\\/\\/web.example\\/chat token=[REDACTED]\","
                         "\"timestamp\":\""),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("Z\",\"version\":\"2.3.4\"}"), std::string::npos) << first;

    const auto entries = logger_.recentEntries(10);
    ASSERT_EQ(entries.size(), 2u);
    // The newest entry comes first, although it is the last line of the file.
    EXPECT_EQ(entries[0].message, "second");
    EXPECT_EQ(entries[0].level, VornLogLevel::error);
    EXPECT_EQ(entries[1].message, "Opened https://web.example/chat token=[REDACTED]");
    EXPECT_EQ(entries[1].timestamp.size(), 24u);  // 2026-01-15T10:00:00.123Z
    EXPECT_EQ(entries[1].id.size(), 36u);
    EXPECT_NE(entries[0].id, entries[1].id);
}

TEST_F(VornAppLoggerTest, RotatesOnceTheLimitIsReachedAndShiftsPredecessors) {
    fs::create_directories(logs_);
    const fs::path current = logger_.currentLogFileURL();
    auto numbered = [&](int n) { return fs::path(current.string() + "." + std::to_string(n)); };
    // The size is checked before an entry is written, not after. At 4095 bytes the entry is still
    // appended and takes the file past 4096, so the rotation waits for the next one.
    writeFile(current, std::string(4095, 'x'));
    logger_.info("below", "t");  // 4095 bytes: no rotation yet
    EXPECT_FALSE(fs::exists(numbered(1)));
    ASSERT_GE(fs::file_size(current), 4096u);

    for (int n = 1; n <= 5; ++n)
        if (n != 3) writeFile(numbered(n), "old" + std::to_string(n));  // 3 is missing
    // Shifting starts at the oldest: 4 replaces 5, the missing 3 leaves 4 empty, 2 moves to 3, 1
    // to 2 and the full file to 1. The text "old5" is lost, as five predecessors are the limit.
    logger_.info("fresh", "t");

    EXPECT_EQ(contents(numbered(1)).substr(0, 4), "xxxx");
    EXPECT_EQ(contents(numbered(2)), "old1");
    EXPECT_EQ(contents(numbered(3)), "old2");
    EXPECT_FALSE(fs::exists(numbered(4)));  // the missing 3 left a gap
    EXPECT_EQ(contents(numbered(5)), "old4");
    EXPECT_FALSE(fs::exists(numbered(6)));
    const auto entries = logger_.recentEntries(10);  // predecessors are never read
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "fresh");

    logger_.clear();
    // Clearing removes the current file and its predecessors but leaves the folder itself.
    EXPECT_TRUE(fs::is_empty(logs_));
}

TEST(VornAppLoggerRedactionTest, AppliesTheFourRulesInOrder) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // The order matters for "token=Bearer abcdefghij". The bearer rule first hides the credential,
    // then the key rule replaces the word "Bearer", which it takes for the value. The other way
    // round, "Bearer" would be gone before the first rule ran and the credential would stay. A
    // value ends at white space, a comma, a semicolon or a quote.
    const Case cases[] = {
        {"Authorization: Bearer abcdefgh", "Authorization: Bearer [REDACTED]"},
        {"bearer  abc.DEF_12-xyz tail", "bearer  [REDACTED] tail"},
        {"Bearer abcdefg", "Bearer abcdefg"},  // seven characters stay
        {"key sk-abcdefghij12 end", "key [REDACTED_KEY] end"},
        {"key sk-abcdefghi end", "key sk-abcdefghi end"},  // nine characters after the prefix
        {"xsk-abcdefghij12", "xsk-abcdefghij12"},          // no word boundary before the prefix
        {"g=AIzaSyA1234567890abcdEF", "g=[REDACTED_KEY]"},
        {"AIza123456789012345", "AIza123456789012345"},  // fifteen characters after the prefix
        {"password=hunter2, next", "password=[REDACTED], next"},
        {"API_KEY : \"v1\"", "API_KEY : \"v1\""},  // a quote ends the value before it starts
        {"apikey: abc;def", "apikey: [REDACTED];def"},
        {"Secret=a'b", "Secret=[REDACTED]'b"},
        {"token=Bearer abcdefghij", "token=[REDACTED] [REDACTED]"},  // rule 1, then rule 4 on its output
        {"nothing secret here", "nothing secret here"},
    };
    for (const auto& c : cases) EXPECT_EQ(VornAppLogger::redactSecrets(c.input), c.expected) << c.input;
}

TEST_F(VornAppLoggerTest, ReadsBackNewestFirstSkippingDamagedAndLowerLines) {
    logger_.debug("d1", "c");
    logger_.info("i1", "c");
    // Four lines to be skipped are appended: one that is not JSON, one with an unknown level, one
    // without a version and an empty one. The stream closes at the end of the statement, so the
    // logger's next line lands after them.
    std::ofstream(logger_.currentLogFileURL(), std::ios::app)
        << "not json\n"
        << R"({"build":"1","category":"c","id":"x","level":"fatal","message":"m","timestamp":"t","version":"v"})"
        << "\n"
        << R"({"build":"1","category":"c","id":"x","level":"info","message":"m","timestamp":"t"})"
        << "\n"
        << "\n";
    logger_.warn("w1", "c");
    logger_.debug("d2", "c");

    auto names = [](const std::vector<vorn::VornLogEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.message);
        return out;
    };
    EXPECT_EQ(names(logger_.recentEntries(10)), (std::vector<std::string>{"d2", "w1", "i1", "d1"}));
    // The level filter comes before the limit. The newest entry is the debug line d2, and counting
    // it would leave only w1.
    EXPECT_EQ(names(logger_.recentEntries(2, VornLogLevel::info)), (std::vector<std::string>{"w1", "i1"}));
    EXPECT_EQ(names(logger_.recentEntries(10, VornLogLevel::error)), std::vector<std::string>{});

    const auto entries = logger_.recentEntries(2, VornLogLevel::info);
    // The export picks the same newest entries but prints them oldest first, with no line break
    // after the last.
    EXPECT_EQ(logger_.exportPlainText(2, VornLogLevel::info), "[" + entries[1].timestamp +
                                                                  "] [INFO] [v2.3.4#57] [c] i1\n[" +
                                                                  entries[0].timestamp + "] [WARN] [v2.3.4#57] [c] w1");
}

TEST_F(VornAppLoggerTest, EmptyOrMissingLogReadsAsNothing) {
    EXPECT_TRUE(logger_.recentEntries(5).empty());
    // Neither a missing file nor an empty one is an error, for reading or for export.
    EXPECT_EQ(logger_.exportPlainText(5), "");
    fs::create_directories(logs_);
    writeFile(logger_.currentLogFileURL(), "");
    EXPECT_EQ(logger_.exportPlainText(5), "");
}

TEST_F(VornAppLoggerTest, AFolderThatCannotBeMadeGivesOneStandardErrorLine) {
    // A regular file stands where a parent folder is needed, so creating the log folder fails
    // whatever rights the user has.
    writeFile(temp_ / "blocker", "a file where the folder should be");
    VornAppLogger blocked("Blocked App", temp_ / "blocker" / "logs", 4096, 5, fixedVersion("1", "1"));
    ::testing::internal::CaptureStderr();
    // The failure must reach the caller neither as an exception nor in any other way; the entry is
    // simply lost.
    blocked.info("lost", "c");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[VornAppLogger:Blocked App] write failed: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(blocked.recentEntries(5).empty());
}

TEST_F(VornAppLoggerTest, ConcurrentWritersNeverTearALine) {
    // The limit of 1 MiB is far above what 400 short lines need, so no rotation can move entries
    // out of the file that is read back.
    VornAppLogger busy("Busy", logs_, 1 << 20, 2, fixedVersion("1", "1"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&busy, t] {
            for (int i = 0; i < 50; ++i) busy.info("thread " + std::to_string(t) + " line " + std::to_string(i), "c");
        });
    for (auto& thread : threads) thread.join();
    // A torn or mixed line would not decode and would be skipped, so the full 8 × 50 entries show
    // that each one was written whole.
    EXPECT_EQ(busy.recentEntries(1000).size(), 400u);
}

TEST(VornAppLoggerRegistryTest, OneLoggerPerNameKeepingTheFirstProvider) {
    vorn::test::TemporaryDirectory data;
    // The shared logger derives its folder from this variable, so it must be set before the first
    // request for the name.
    vorn::test::ScopedEnvironment env("XDG_DATA_HOME", data.path().string());
    auto& first = VornAppLogger::shared("Registry Test App", fixedVersion("9.9.9", "1"));
    // The second provider is ignored, as the logger exists already; the version checked below is
    // still 9.9.9.
    auto& again = VornAppLogger::shared("Registry Test App", fixedVersion("0.0.1", "2"));
    EXPECT_EQ(&first, &again);
    // Names are compared with their case, so this is another logger even though both names give
    // the same file name.
    auto& other = VornAppLogger::shared("registry test app");
    EXPECT_NE(&first, &other);

    first.info("hello", "c");
    const auto entries = first.recentEntries(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].version, "9.9.9");
    EXPECT_EQ(first.currentLogFileURL(), data / "Quillmere/Registry Test App/logs/registry-test-app.log");
}

}  // namespace
