#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "support/webkit/AttachmentServer.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string listing(const std::filesystem::path& folder) {
    std::string text;
    for (const auto& name : namesIn(folder)) text += name + " | ";
    return text;
}

class KavoWebViewPoolDownloadTest : public PoolFixture {
protected:
    KavoWebViewPoolDownloadTest() { server.addPage("/page.html", "<!doctype html><title>Page</title>"); }

    AttachmentServer files;
};

TEST_F(KavoWebViewPoolDownloadTest, AnAttachmentIsSavedUnderAFreeNameBesideTheUsersFile) {
    std::ofstream(folders.downloads / "report.txt") << "mine";
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    delegate.navigations.clear();
    delegate.titles.clear();

    const auto attachment = files.url("/report");
    pool->loadURL(attachment, s.id);

    // The page's address is asked for all along, as a menu or the agent may do at any time.
    std::set<std::string> addressesSeen;
    ASSERT_TRUE(eventually([&] {
        addressesSeen.insert(pool->currentURL(s.id).value_or(""));
        return !delegate.downloads.empty();
    })) << listing(folders.downloads);
    EXPECT_EQ(delegate.downloads[0].fileName, "report (2).txt");
    EXPECT_EQ(delegate.downloads[0].file, folders.downloads / "report (2).txt");
    EXPECT_EQ(contents(folders.downloads / "report (2).txt"), "payload");
    EXPECT_EQ(contents(folders.downloads / "report.txt"), "mine");
    EXPECT_EQ(namesIn(folders.downloads), (std::set<std::string>{"report.txt", "report (2).txt"}));
    EXPECT_EQ(pool->activeDownloadCount(), 0u);

    // A download never stands in for the page's address.
    EXPECT_EQ(addressesSeen, std::set<std::string>{server.url("/page.html")});
    EXPECT_EQ(pool->currentURL(s.id), server.url("/page.html"));
    for (const auto& navigation : delegate.navigations) EXPECT_NE(navigation.state.currentURL, attachment);
    for (const auto& title : delegate.titles) EXPECT_NE(title.url, attachment);
}

TEST_F(KavoWebViewPoolDownloadTest, DownloadsAtOnceGetTheirOwnNamesAndNeverReplaceAFileThatAppeared) {
    auto first = service("/page.html");
    auto second = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(first));
    ASSERT_NO_FATAL_FAILURE(wake(second));

    pool->loadURL(files.url("/held"), first.id);
    pool->loadURL(files.url("/held"), second.id);
    ASSERT_TRUE(eventually([&] { return pool->activeDownloadCount() == 2; }));
    // Meanwhile only hidden partial files lie in the folder.
    for (const auto& name : namesIn(folders.downloads)) EXPECT_EQ(name.front(), '.') << name;

    // The user saves a file of the same name before the downloads end.
    std::ofstream(folders.downloads / "report.txt") << "mine";
    ASSERT_TRUE(eventually([&] { return files.heldCount() == 2; }));
    files.finishHeld();

    ASSERT_TRUE(eventually([&] { return delegate.downloads.size() == 2; })) << listing(folders.downloads);
    std::set<std::string> saved{delegate.downloads[0].fileName, delegate.downloads[1].fileName};
    EXPECT_EQ(saved.size(), 2u) << "two downloads shared one destination";
    EXPECT_FALSE(saved.count("report.txt"));
    EXPECT_EQ(contents(folders.downloads / "report.txt"), "mine");
    for (const auto& download : delegate.downloads)
        EXPECT_EQ(contents(download.file), AttachmentServer::firstPart() + " and the rest");
    EXPECT_EQ(namesIn(folders.downloads).size(), 3u) << listing(folders.downloads);
}

// The downloads in flight are reported in the order they started, with what has come of them and their
// size where the server gave it, until they end.
TEST_F(KavoWebViewPoolDownloadTest, DownloadsInFlightReportHowFarTheyHaveComeUntilTheyEnd) {
    auto first = service("/page.html");
    auto second = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(first));
    ASSERT_NO_FATAL_FAILURE(wake(second));
    const auto lastReport = [&] {
        return delegate.downloadReports.empty() ? std::vector<KavoDownloadProgress>{} : delegate.downloadReports.back();
    };
    const auto half = AttachmentServer::firstPart().size();

    pool->loadURL(files.url("/held-sized"), first.id);
    ASSERT_TRUE(eventually([&] { return lastReport().size() == 1; }));
    EXPECT_EQ(lastReport()[0].fileName, "report.txt");
    pool->loadURL(files.url("/held"), second.id);
    const std::vector<KavoDownloadProgress> held{{"report.txt", half, 2 * half}, {"report (2).txt", half, 0}};
    ASSERT_TRUE(eventually([&] { return lastReport() == held; })) << delegate.downloadReports.size();
    for (const auto& report : delegate.downloadReports)
        for (const auto& download : report) EXPECT_LE(download.receivedBytes, half);

    files.finishHeld();
    ASSERT_TRUE(eventually([&] { return delegate.downloads.size() == 2; }));
    EXPECT_TRUE(lastReport().empty());
}

TEST_F(KavoWebViewPoolDownloadTest, QuittingDuringADownloadLeavesNoPartialFile) {
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));
    pool->loadURL(files.url("/held"), s.id);
    ASSERT_TRUE(eventually([&] { return pool->activeDownloadCount() == 1; }));

    pool->cancelAndCleanupActiveDownloads();
    EXPECT_EQ(pool->activeDownloadCount(), 0u);
    bool stopped = false;
    pool->whenDownloadsStopped(poolPatience, [&] { stopped = true; });
    ASSERT_TRUE(eventually([&] { return stopped; }));

    // Had the engine gone on downloading, the rest of the file would now arrive and be written, before a
    // download asked for once the server has sent it all has come in whole.
    files.finishHeld();
    ASSERT_TRUE(eventually([&] { return files.endedCount() > 0; }));
    pool->loadURL(files.url("/report"), s.id);
    ASSERT_TRUE(eventually([&] { return !delegate.downloads.empty(); })) << listing(folders.downloads);
    ASSERT_EQ(delegate.downloads.size(), 1u);
    EXPECT_EQ(delegate.downloads[0].fileName, "report.txt");
    EXPECT_EQ(namesIn(folders.downloads), std::set<std::string>{"report.txt"}) << listing(folders.downloads);
    EXPECT_EQ(contents(folders.downloads / "report.txt"), "payload");
}

}  // namespace
}  // namespace vorn::test
