#include <gio/gio.h>
#include <sys/mount.h>

#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "support/unit/RawReplyServer.hpp"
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

// Bytes that packing cannot make smaller.
std::string incompressible(std::size_t size) {
    std::mt19937 noise(7);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(noise());
    return bytes;
}

std::string packed(const std::string& bytes, GZlibCompressorFormat format) {
    GZlibCompressor* compressor = g_zlib_compressor_new(format, -1);
    GOutputStream* memory = g_memory_output_stream_new_resizable();
    GOutputStream* packing = g_converter_output_stream_new(memory, G_CONVERTER(compressor));
    g_output_stream_write_all(packing, bytes.data(), bytes.size(), nullptr, nullptr, nullptr);
    g_output_stream_close(packing, nullptr, nullptr);
    std::string result(static_cast<const char*>(g_memory_output_stream_get_data(G_MEMORY_OUTPUT_STREAM(memory))),
                       g_memory_output_stream_get_data_size(G_MEMORY_OUTPUT_STREAM(memory)));
    g_object_unref(packing);
    g_object_unref(memory);
    g_object_unref(compressor);
    return result;
}

// What unpacking makes of the first bytes of a gzip stream: all it can, until it wants more.
std::string unpackedSoFar(const std::string& gzipStart) {
    GZlibDecompressor* decompressor = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP);
    std::string unpacked;
    std::string room(64 * 1024, '\0');
    std::size_t offset = 0;
    for (;;) {
        gsize read = 0;
        gsize written = 0;
        const auto result =
            g_converter_convert(G_CONVERTER(decompressor), gzipStart.data() + offset, gzipStart.size() - offset,
                                room.data(), room.size(), G_CONVERTER_NO_FLAGS, &read, &written, nullptr);
        if (result == G_CONVERTER_ERROR) break;
        offset += read;
        unpacked.append(room.data(), written);
        if (result == G_CONVERTER_FINISHED) break;
    }
    g_object_unref(decompressor);
    return unpacked;
}

std::string chunk(const std::string& bytes) {
    std::ostringstream framed;
    framed << std::hex << bytes.size() << "\r\n" << bytes << "\r\n";
    return framed.str();
}

// A tmpfs of `size` bytes over `folder` while it lives, read-only if asked. Mounted only in the private mount
// namespace scripts/offline makes for a run as root, never in the machine's.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, std::size_t size, bool readOnly) : folder_(folder) {
        if (g_strcmp0(g_getenv("VORN_PRIVATE_MOUNTS"), "1") != 0) return;
        const auto options = "size=" + std::to_string(size) + ",mode=0700";
        mounted_ = ::mount("vorn-small-disk", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

std::string listing(const std::filesystem::path& folder) {
    std::string text;
    for (const auto& name : namesIn(folder)) text += name + " | ";
    return text;
}

// An attachment that a peer sends as it stands, `head` ending the reply's head, before closing the connection;
// the file holds `saved` when it is saved, and the log's line on it begins with `logged`.
struct RawDownload {
    std::string fileName, head, body;
    std::optional<std::string> saved;
    std::string logged;
};

class KavoWebViewPoolDownloadTest : public PoolFixture {
protected:
    KavoWebViewPoolDownloadTest() { server.addPage("/page.html", "<!doctype html><title>Page</title>"); }

    // Downloads it in the service's page from a peer of its own and checks how it ended: saved, or failed as a
    // network failure.
    void expectEnding(const KavoServiceInstance& s, const RawDownload& download) {
        SCOPED_TRACE(download.fileName);
        RawReplyServer peer(
            "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
            "Content-Disposition: attachment; filename=\"" +
            download.fileName + "\"\r\n" + download.head + "\r\n" + download.body);
        const auto ended = delegate.downloads.size() + delegate.failedDownloads.size();
        pool->loadURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/file", s.id);
        ASSERT_TRUE(eventually([&] { return delegate.downloads.size() + delegate.failedDownloads.size() > ended; }))
            << listing(folders.downloads);
        if (download.saved) {
            ASSERT_FALSE(delegate.downloads.empty());
            EXPECT_EQ(delegate.downloads.back().fileName, download.fileName);
            EXPECT_TRUE(contents(folders.downloads / download.fileName) == *download.saved)
                << "the file is not what was sent";
        } else {
            ASSERT_FALSE(delegate.failedDownloads.empty());
            EXPECT_EQ(delegate.failedDownloads.back().fileName, download.fileName);
            EXPECT_EQ(delegate.failedDownloads.back().failure.kind, KavoDownloadFailure::Kind::network);
        }
        const auto entries = logger.recentEntries(1);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].message.starts_with(download.logged)) << entries[0].message;
        if (download.logged.ends_with(": ")) {
            EXPECT_GT(entries[0].message.size(), download.logged.size()) << "the engine's own words";
        }
    }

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

// A download is saved only whole. A server that said it would close the connection and closes it cleanly
// before the length it announced has come: the engine takes the connection's end for the body's end. Cut
// inside a chunk, a chunked body fails in the engine itself. A body the engine unpacked may come out shorter
// than the length announced for it packed, and is whole all the same.
TEST_F(KavoWebViewPoolDownloadTest, ADownloadTheServerEndsEarlyFailsAndLeavesNothingBehind) {
    const std::string body(20'000, 'n');
    const auto noise = incompressible(20'000);
    const auto gzip = packed(noise, G_ZLIB_COMPRESSOR_FORMAT_GZIP);
    const std::vector<RawDownload> downloads{
        {"whole.txt", "Content-Length: 20000\r\nConnection: close\r\n", body, body, "Downloaded file: whole.txt"},
        {"announced.txt", "Content-Length: 4194304\r\nConnection: close\r\n", body, std::nullopt,
         "Could not download announced.txt (network connection failed): the server closed the connection after "
         "20000 of the 4194304 bytes it announced"},
        {"chunked.txt", "Transfer-Encoding: chunked\r\nConnection: close\r\n", "4e20\r\n" + body.substr(0, 10'000),
         std::nullopt, "Could not download chunked.txt (network connection failed): "},
        {"packed.bin",
         "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzip.size()) + "\r\nConnection: close\r\n", gzip,
         noise, "Downloaded file: packed.bin"},
    };
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));

    for (const auto& download : downloads) expectEnding(s, download);
    // Nothing is left of the downloads cut short, not even a hidden partial file.
    EXPECT_EQ(namesIn(folders.downloads), (std::set<std::string>{"whole.txt", "packed.bin"}))
        << listing(folders.downloads);
    EXPECT_EQ(pool->activeDownloadCount(), 0u);
}

// The engine unpacks a packed body as it comes, counts what it unpacked and writes that; the length announced is
// the packed one's. A whole packed body is saved as it was before packing, however it came. One that the server
// cuts short by closing a connection it said it would close is saved as far as it could be unpacked: the
// engine's network library takes the connection's end for the packed stream's end, and the engine tells
// neither the bytes that came nor where the stream stopped. On a connection meant to stay open it fails.
TEST_F(KavoWebViewPoolDownloadTest, APackedDownloadIsSavedUnpackedAndOneCutOnAClosingConnectionAsFarAsItCame) {
    const auto noise = incompressible(600'000);
    const auto gzip = packed(noise, G_ZLIB_COMPRESSOR_FORMAT_GZIP);
    const auto deflate = packed(noise, G_ZLIB_COMPRESSOR_FORMAT_ZLIB);
    const auto gzipHalf = gzip.substr(0, gzip.size() / 2);
    const auto gzipLength = "Content-Length: " + std::to_string(gzip.size()) + "\r\n";
    const std::vector<RawDownload> downloads{
        {"unsized.bin", "Content-Encoding: gzip\r\nConnection: close\r\n", gzip, noise, "Downloaded file: unsized.bin"},
        {"chunked.bin", "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",
         chunk(gzipHalf) + chunk(gzip.substr(gzipHalf.size())) + "0\r\n\r\n", noise, "Downloaded file: chunked.bin"},
        {"deflated.bin", "Content-Encoding: deflate\r\nContent-Length: " + std::to_string(deflate.size()) + "\r\n",
         deflate, noise, "Downloaded file: deflated.bin"},
        {"cut.bin", "Content-Encoding: gzip\r\n" + gzipLength + "Connection: close\r\n", gzipHalf,
         unpackedSoFar(gzipHalf), "Downloaded file: cut.bin"},
        {"cut-open.bin", "Content-Encoding: gzip\r\n" + gzipLength, gzipHalf, std::nullopt,
         "Could not download cut-open.bin (network connection failed): "},
    };
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));

    for (const auto& download : downloads) expectEnding(s, download);
    EXPECT_EQ(namesIn(folders.downloads),
              (std::set<std::string>{"unsized.bin", "chunked.bin", "deflated.bin", "cut.bin"}))
        << listing(folders.downloads);
}

// The engine names a disk that filled as it wrote and a folder closed to writing alike; the user is told
// which it was, and the log keeps the engine's own words. Neither leaves a file behind.
TEST_F(KavoWebViewPoolDownloadTest, AFullDiskIsToldApartFromAFolderThatCannotBeWritten) {
    constexpr std::size_t diskSize = 256 * 1024;
    const std::string body(4 * diskSize, 'd');
    RawReplyServer peer(
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
        "Content-Disposition: attachment; filename=\"large.bin\"\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    auto s = service("/page.html");
    ASSERT_NO_FATAL_FAILURE(wake(s));

    for (const auto& [readOnly, kind] : {std::pair{false, KavoDownloadFailure::Kind::diskFull},
                                         std::pair{true, KavoDownloadFailure::Kind::destinationNotWritable}}) {
        SCOPED_TRACE(readOnly ? "a read-only disk" : "a small disk");
        SmallDisk disk(folders.downloads, diskSize, readOnly);
        if (!disk.mounted()) GTEST_SKIP() << "mounting needs root in a mount namespace of its own (scripts/test)";
        const auto failed = delegate.failedDownloads.size();
        pool->loadURL("http://127.0.0.1:" + std::to_string(peer.port()) + "/large.bin", s.id);
        ASSERT_TRUE(eventually([&] { return delegate.failedDownloads.size() > failed || !delegate.downloads.empty(); }))
            << listing(folders.downloads);
        ASSERT_EQ(delegate.failedDownloads.size(), failed + 1);
        EXPECT_EQ(delegate.failedDownloads.back().failure.kind, kind);
        const auto logged = logger.recentEntries(1).at(0).message;
        EXPECT_TRUE(logged.starts_with("Could not download large.bin (")) << logged;
        EXPECT_NE(logged.find("): "), std::string::npos) << "the engine's own words follow: " << logged;
        EXPECT_TRUE(eventually([&] { return namesIn(folders.downloads).empty(); })) << listing(folders.downloads);
    }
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
