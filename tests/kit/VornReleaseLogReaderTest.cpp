/*
 * Checks the release log from its file to the text shown. VornReleaseLogReader turns a file of one
 * JSON object a line into records, newest first, and a record picks its summary and details for a
 * language. The first tests write logs of their own to a temporary folder, while the last two read
 * the bundled log, so a newest release added there without its translations fails here.
 */
#include "kit/Utilities/VornReleaseLogReader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace {

using vorn::VornReleaseLogReader;
using vorn::VornReleaseLogRecord;
using L = vorn::VornLanguage;

class VornReleaseLogReaderTest : public ::testing::Test {
protected:
    // Each call replaces the same file. The unnamed stream is closed at the end of its statement,
    // so the text is written out before the path is returned.
    std::filesystem::path write(const std::string& text) {
        std::ofstream(temp_ / "release-log.jsonl", std::ios::binary) << text;
        return temp_ / "release-log.jsonl";
    }
    vorn::test::TemporaryDirectory temp_;
};

TEST_F(VornReleaseLogReaderTest, KeepsOneAppsLinesNewestFirstAndSkipsBadOnes) {
    // Later lines are the newer ones. The blank line, the text that is not JSON and the record
    // with toBuild as a string are dropped alone, while an unknown key does no harm.
    const auto file = write(R"({"app":"A","summary":"a1"})"
                            "\n"
                            R"({"app":"B","summary":"b1"})"
                            "\n\n"
                            R"({"app":"A","summary":"bad","toBuild":"101"})"
                            "\nnot json\n"
                            R"({"app":"a","summary":"a2","extra":true})"
                            "\n");
    auto summaries = [](const std::vector<VornReleaseLogRecord>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r.summary);
        return out;
    };
    // App names match without regard to case, so "a" finds the lines of both "A" and "a".
    EXPECT_EQ(summaries(VornReleaseLogReader::load(file, "a")), (std::vector<std::string>{"a2", "a1"}));
    EXPECT_EQ(summaries(VornReleaseLogReader::load(file, std::nullopt)), (std::vector<std::string>{"a2", "b1", "a1"}));
    EXPECT_TRUE(VornReleaseLogReader::load(file, "C").empty());
    EXPECT_TRUE(VornReleaseLogReader::load(temp_ / "missing.jsonl", std::nullopt).empty());
    EXPECT_TRUE(VornReleaseLogReader::load(write(""), std::nullopt).empty());
    // C3 opens a two-byte UTF-8 character that the quote after it does not complete, so the line
    // is skipped.
    EXPECT_TRUE(VornReleaseLogReader::load(write("{\"summary\":\"\xC3\"}\n"), std::nullopt).empty());
}

TEST_F(VornReleaseLogReaderTest, MissingKeysTakeDefaultsAndEncodingWritesAllThirteen) {
    // A null gitCommit does not spoil the record, unlike the wrongly typed values below.
    const auto records = VornReleaseLogReader::load(write(R"({"summary":"only","gitCommit":null})"), std::nullopt);
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.fromVersion, "0.0.0");
    EXPECT_EQ(r.fromBuild, 0);
    EXPECT_EQ(r.toVersion, "1.0.0");
    EXPECT_EQ(r.toBuild, 100);
    EXPECT_EQ(r.bumpKind, "patch");
    EXPECT_EQ(r.section, "Changed");
    EXPECT_TRUE(r.details.empty() && r.summaryI18n.empty() && r.detailsI18n.empty());
    EXPECT_EQ(r.id(), "--1.0.0-100");
    const auto json = r.toJSON();
    EXPECT_EQ(json.size(), 13u);
    EXPECT_TRUE(json.contains("summary_i18n") && json.contains("details_i18n"));
    EXPECT_EQ(VornReleaseLogRecord::fromJSON(json), r);

    // A missing key takes its default, but a value of the wrong type refuses the whole record. The
    // last number is 2^64 - 1, beyond a signed 64-bit integer.
    for (const char* bad :
         {R"({"details":"x"})", R"({"details":[1]})", R"({"summary_i18n":{"de":1}})", R"({"details_i18n":{"de":"x"}})",
          R"({"fromBuild":1.5})", R"({"toBuild":18446744073709551615})"})
        EXPECT_FALSE(VornReleaseLogRecord::fromJSON(nlohmann::json::parse(bad))) << bad;
}

TEST(VornReleaseLogRecordTest, PicksTheBestTextForALanguage) {
    VornReleaseLogRecord r;
    r.summary = "plain";
    r.details = {"plain detail"};
    r.summaryI18n = {{"pt-BR", "brasil"}, {"de", ""}, {"en", "english"}};
    r.detailsI18n = {{"pt-PT", {"portugal"}}, {"zh-Hans", {}}, {"en", {"english detail"}}};
    // European Portuguese falls back to the Brazilian text before English, but not the other way
    // round: for details, ptBR gets English although pt-PT has an entry.
    EXPECT_EQ(r.localizedSummary(L::ptPT), "brasil");
    EXPECT_EQ(r.localizedSummary(L::de), "english");  // an empty own text is passed over
    EXPECT_EQ(r.localizedDetails(L::ptBR), std::vector<std::string>{"english detail"});
    EXPECT_EQ(r.localizedDetails(L::ptPT), std::vector<std::string>{"portugal"});
    EXPECT_EQ(r.localizedDetails(L::zhHant), std::vector<std::string>{"english detail"});
    // With no English entry left either, the plain summary is the last resort.
    r.summaryI18n.erase("en");
    EXPECT_EQ(r.localizedSummary(L::fr), "plain");

    r.timestamp = "2026-12-13T12:00:00Z";
    EXPECT_EQ(r.shortDate(), "2026-12-13");
    // A timestamp shorter than a full date comes back as it is.
    r.timestamp = "2026-";
    EXPECT_EQ(r.shortDate(), "2026-");
}

TEST(VornReleaseLogShippedTest, TheShippedLogHasThisVersionsRelease) {
    const auto records = VornReleaseLogReader::loadBundled("vornkavo");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().app, "VornKavo");
    EXPECT_FALSE(records.front().localizedSummary(L::tr).empty());
    EXPECT_NE(records.front().localizedSummary(L::tr), records.front().localizedSummary(L::en));
}

// Every interface language has the newest release's summary and each of its bullets in its own words, not
// through a fallback to another language's.
TEST(VornReleaseLogShippedTest, TheNewestReleaseIsWrittenInEveryLanguage) {
    const auto records = VornReleaseLogReader::loadBundled("vornkavo");
    ASSERT_FALSE(records.empty());
    const auto& release = records.front();
    ASSERT_FALSE(release.details.empty());
    for (const L language : L::allCases()) {
        // English is left out because the others are compared with the plain text, which its own
        // may equal.
        if (language == L::en) continue;
        const std::string code(language.rawValue());
        SCOPED_TRACE(code);
        ASSERT_TRUE(release.summaryI18n.contains(code));
        ASSERT_TRUE(release.detailsI18n.contains(code));
        // The expected text goes through finished() as well, because the record does not hand out
        // the raw entry.
        EXPECT_EQ(release.localizedSummary(language),
                  vorn::LanguageValueFormat::forLanguage(language)->finished(release.summaryI18n.at(code)));
        EXPECT_NE(release.localizedSummary(language), release.summary);
        const auto details = release.localizedDetails(language);
        // Equal counts keep the index below inside both lists.
        ASSERT_EQ(details.size(), release.details.size());
        for (std::size_t i = 0; i < details.size(); ++i) EXPECT_NE(details[i], release.details[i]) << i;
    }
}

}  // namespace
