/*
 * Checks the state behind the version and log view with a real logger that writes to a temporary
 * directory. The state keeps a list of entries, a minimum level and release records. The logger is
 * passed into each call that needs it, so the list is a snapshot that changes only when a reload,
 * a new level or a clear runs. Copying reads the logger again and does not use that snapshot.
 */
#include "kit/Design/VornVersionLogsViewState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornAppLogger;
using vorn::VornLogLevel;
using vorn::VornReleaseLogRecord;
using vorn::VornVersionLogsViewState;

std::vector<std::string> messages(const VornVersionLogsViewState& state) {
    std::vector<std::string> out;
    for (const auto& entry : state.entries()) out.push_back(entry.message);
    return out;
}

class VornVersionLogsViewStateTest : public ::testing::Test {
protected:
    VornVersionLogsViewStateTest() {
        logger.debug("d", "app");
        logger.info("i", "app");
        logger.warn("w", "storage");
        logger.error("e", "storage");
    }

    // Declared before the logger, whose path is built from it; the constructor's body then logs
    // through the finished logger.
    vorn::test::TemporaryDirectory directory{"vorn-logs-view"};
    VornAppLogger logger{"VornKavo", directory / "logs"};
    VornVersionLogsViewState state;
};

TEST_F(VornVersionLogsViewStateTest, TheFilterListsNewestFirstFromItsLevelUpAndReloadsEachTime) {
    state.reloadAll(logger, "VornKavo", {});
    EXPECT_EQ(messages(state), (std::vector<std::string>{"e", "w", "i", "d"}));

    const std::pair<VornLogLevel, std::vector<std::string>> cases[] = {
        {VornLogLevel::info, {"e", "w", "i"}},
        {VornLogLevel::warn, {"e", "w"}},
        {VornLogLevel::error, {"e"}},
        {VornLogLevel::debug, {"e", "w", "i", "d"}},
    };
    for (const auto& [level, expected] : cases) {
        // An error passes each of the filters, so it has to lead the list whatever the level. One
        // more is logged per round and they pile up, which is why all of them are removed before
        // the comparison.
        logger.error("later", "app");
        state.selectMinLevel(level, logger);
        auto listed = messages(state);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.front(), "later");  // read afresh, not filtered from the earlier list
        listed.erase(std::remove(listed.begin(), listed.end(), "later"), listed.end());
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(VornVersionLogsViewStateTest, TheListStopsAt120EntriesWhileTheCopyTakes250OldestFirst) {
    for (int n = 0; n < 300; ++n) logger.info("line " + std::to_string(n), "app");
    state.reloadAll(logger, "VornKavo", {});
    ASSERT_EQ(state.entries().size(), 120u);
    EXPECT_EQ(state.entries().front().message, "line 299");

    EXPECT_FALSE(state.copiedToast());
    const auto text = state.copyText(logger);
    EXPECT_TRUE(state.copiedToast());
    // The text has no newline after its last line, so the count of newlines is one short.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_EQ(lines, 250);
    EXPECT_NE(text.find("] [INFO] [v"), std::string::npos);
    EXPECT_NE(text.find("[app] line 50\n"), std::string::npos);  // older than anything the list shows
    EXPECT_TRUE(text.ends_with("[app] line 299"));
}

TEST_F(VornVersionLogsViewStateTest, CopyingWithNothingToCopyStillSaysCopied) {
    state.selectMinLevel(VornLogLevel::error, logger);
    // The state still holds the error it listed a moment ago; the empty text shows that copying
    // asks the logger instead.
    logger.clear();
    EXPECT_EQ(state.copyText(logger), "");
    EXPECT_TRUE(state.copiedToast());
}

TEST_F(VornVersionLogsViewStateTest, ClearingDeletesTheLogAndItsRotatedFilesThenListsNothing) {
    std::filesystem::create_directories(directory / "logs");
    const auto rotated = logger.currentLogFileURL().string() + ".1";
    { std::ofstream(rotated) << "{}\n"; }
    state.selectMinLevel(VornLogLevel::warn, logger);
    state.clear(logger);
    EXPECT_TRUE(state.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(logger.currentLogFileURL()));
    EXPECT_FALSE(std::filesystem::exists(rotated));
    // Clearing empties the list but keeps the chosen level.
    EXPECT_EQ(state.selectedMinLevel(), VornLogLevel::warn);
}

TEST_F(VornVersionLogsViewStateTest, TheShippedReleaseLogWinsOverTheFallbackWhichOnlyFillsItsAbsence) {
    VornReleaseLogRecord fallback;
    fallback.app = "Nobody";
    fallback.summary = "fallback";
    // The name is matched without regard to letter case: "vornkavo" finds the records of
    // "VornKavo".
    state.reloadAll(logger, "vornkavo", {fallback});
    ASSERT_FALSE(state.releases().empty());
    EXPECT_EQ(state.releases().front().app, "VornKavo");
    for (const auto& record : state.releases()) EXPECT_NE(record.summary, "fallback");

    // The fallback is taken as it is: its record names the app "Nobody", not the one asked for,
    // and is still listed.
    state.reloadAll(logger, "AnAppWithoutReleases", {fallback});
    ASSERT_EQ(state.releases().size(), 1u);
    EXPECT_EQ(state.releases().front().summary, "fallback");
    state.reloadAll(logger, "AnAppWithoutReleases", {});
    EXPECT_TRUE(state.releases().empty());
}

TEST(VornVersionLogsTimeColumnTest, ShowsTheClockTimeOfAStampElseItsFirstEightCharacters) {
    // The time is what follows a capital T, at most eight characters, so "T1" gives "1". A stamp
    // with a space instead has no T and is cut to its first eight characters; the small t in
    // "short" does not count.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-13T22:09:23.123Z", "22:09:23"},
        {"2026-12-13 22:09:23", "2026-12-"},
        {"short", "short"},
        {"T1", "1"},
        {"", ""},
    };
    for (const auto& [stamp, shown] : cases) EXPECT_EQ(VornVersionLogsViewState::timeColumn(stamp), shown) << stamp;
}

}  // namespace
