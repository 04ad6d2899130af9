#include <libsoup/soup.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

// Serves "report.txt" as an attachment; held responses send their first part and wait for
// `finishHeld()` before they end.
class AttachmentServer {
public:
    AttachmentServer() : server_(soup_server_new(nullptr, nullptr)) {
        soup_server_add_handler(server_, nullptr, &AttachmentServer::handle, this, nullptr);
        soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
        GSList* uris = soup_server_get_uris(server_);
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~AttachmentServer() {
        for (auto* message : held_) g_object_unref(message);
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::size_t heldCount() const { return held_.size(); }
    // Held responses that went out in full or lost their client.
    int endedCount() const { return ended_; }
    void finishHeld() {
        for (auto* message : held_) {
            auto* body = soup_server_message_get_response_body(message);
            soup_message_body_append(body, SOUP_MEMORY_STATIC, " and the rest", 13);
            soup_message_body_complete(body);
            soup_server_message_unpause(message);
            g_object_unref(message);
        }
        held_.clear();
    }

    static const std::string& firstPart() {
        static const std::string part(4096, 'x');
        return part;
    }

private:
    static void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
        auto* headers = soup_server_message_get_response_headers(message);
        soup_message_headers_replace(headers, "Content-Disposition", "attachment; filename=\"report.txt\"");
        soup_server_message_set_status(message, 200, nullptr);
        if (g_strcmp0(path, "/held") != 0) {
            soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, "payload", 7);
            return;
        }
        soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
        soup_message_headers_replace(headers, "Content-Type", "application/octet-stream");
        soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
        // Enough bytes that the engine passes the response on before the rest arrives.
        soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY, firstPart().data(),
                                 firstPart().size());
        static_cast<AttachmentServer*>(self)->held_.push_back(SOUP_SERVER_MESSAGE(g_object_ref(message)));
        auto ended = +[](SoupServerMessage*, gpointer server) { ++static_cast<AttachmentServer*>(server)->ended_; };
        g_signal_connect(message, "finished", G_CALLBACK(ended), self);
        g_signal_connect(message, "disconnected", G_CALLBACK(ended), self);
    }

    SoupServer* server_;
    int port_ = 0;
    std::vector<SoupServerMessage*> held_;
    int ended_ = 0;
};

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

    // Had the engine gone on downloading, the rest of the file would now arrive and be written.
    files.finishHeld();
    ASSERT_TRUE(eventually([&] { return files.endedCount() > 0; }));
    iterateMainContextFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(namesIn(folders.downloads).empty()) << listing(folders.downloads);
    EXPECT_TRUE(delegate.downloads.empty());
}

}  // namespace
}  // namespace vorn::test
