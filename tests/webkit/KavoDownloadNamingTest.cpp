/*
 * Checks how a suggested download name is turned into a safe file name, then into a free path in
 * the download folder, and how the partial file beside that path is named. The tests create no
 * files: the folder is just a path value, and each numbering test passes in its own predicate that
 * says which paths are taken.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/Web/KavoDownloadNaming.hpp"

namespace vorn::test {
namespace {

TEST(KavoDownloadNamingTest, SuggestedNamesAreCleaned) {
    struct Case {
        const char* suggested;
        const char* clean;
    };
    // Only the last path component is kept, so "a/b.txt" gives "b.txt" and "dir/" gives "dir".
    // Blank, empty and ".." inputs fall back to the default name, while a lone "/" becomes "_".
    for (const auto& c :
         {Case{"report.pdf", "report.pdf"}, Case{"a/b.txt", "b.txt"}, Case{"  spaced.txt \n", "spaced.txt"},
          Case{"   ", "VornKavo-Download"}, Case{"", "VornKavo-Download"}, Case{"..", "VornKavo-Download"},
          Case{"dir/", "dir"}, Case{"/", "_"}})
        EXPECT_EQ(KavoDownloadNaming::cleanFileName(c.suggested), c.clean) << '"' << c.suggested << '"';
}

TEST(KavoDownloadNamingTest, TakenNamesGetTheFirstFreeNumber) {
    std::filesystem::path folder = "/downloads";
    std::set<std::filesystem::path> taken;
    auto isTaken = [&](const std::filesystem::path& p) { return taken.count(p) > 0; };

    EXPECT_EQ(KavoDownloadNaming::uniqueDestination(folder, "report.pdf", isTaken), folder / "report.pdf");
    taken = {folder / "report.pdf"};
    EXPECT_EQ(KavoDownloadNaming::uniqueDestination(folder, "report.pdf", isTaken), folder / "report (2).pdf");
    taken.insert(folder / "report (2).pdf");
    EXPECT_EQ(KavoDownloadNaming::uniqueDestination(folder, "report.pdf", isTaken), folder / "report (3).pdf");
    taken = {folder / "data"};
    EXPECT_EQ(KavoDownloadNaming::uniqueDestination(folder, "data", isTaken), folder / "data (2)");
    // A leading dot does not start an extension, so the number goes at the end, as it does for
    // "data".
    taken = {folder / ".profile"};
    EXPECT_EQ(KavoDownloadNaming::uniqueDestination(folder, ".profile", isTaken), folder / ".profile (2)");
}

TEST(KavoDownloadNamingTest, AfterNineHundredNinetyNineNamesAUniqueTagIsUsed) {
    std::filesystem::path folder = "/downloads";
    // Rejects the plain name and any name with a parenthesis, which rules out each "name (N).zip"
    // candidate and leaves only a differently shaped name free.
    auto everyNumberTaken = [](const std::filesystem::path& p) {
        return p.filename().string().find('(') != std::string::npos || p.filename() == "name.zip";
    };
    auto name = KavoDownloadNaming::uniqueDestination(folder, "name.zip", everyNumberTaken).filename().string();
    ASSERT_EQ(name.size(), std::string("name-XXXXXX.zip").size()) << name;
    EXPECT_TRUE(name.starts_with("name-"));
    EXPECT_TRUE(name.ends_with(".zip"));
}

TEST(KavoDownloadNamingTest, PartialFilesAreHiddenBesideTheirDestination) {
    auto partial = KavoDownloadNaming::partialFile("/downloads/report (2).pdf");
    EXPECT_EQ(partial.parent_path(), "/downloads");
    auto name = partial.filename().string();
    EXPECT_TRUE(name.starts_with(".report (2).pdf."));
    EXPECT_TRUE(name.ends_with(".part"));
    // Eight characters stand between the name and ".part": 16 + 8 + 5 = 29 in all.
    EXPECT_EQ(name.size(), std::string(".report (2).pdf.").size() + 8 + std::string(".part").size());
    // Two calls for one destination must differ, so the name cannot depend on the path alone.
    EXPECT_NE(KavoDownloadNaming::partialFile("/downloads/a"), KavoDownloadNaming::partialFile("/downloads/a"));
}

}  // namespace
}  // namespace vorn::test
