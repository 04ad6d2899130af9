#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/unit/TestPaths.hpp"

typedef struct _GSocket GSocket;
typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace vorn::test {

// An HTTP server on 127.0.0.1 (a free port) that serves the fixture pages and pages added in
// the test. It runs on the default main context, so it answers while a test waits there.
class FixtureServer {
public:
    // A refusing server holds its port bound without listening, so connections to it are refused and no
    // other server can take the port, until open() lets it answer.
    enum class Start { answering, refusing };

    explicit FixtureServer(Start start = Start::answering, std::filesystem::path root = fixturePagesDirectory());
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // Serves `body` at `path` (starting with "/"), in place of any file of that name.
    void addPage(std::string path, std::string body, std::string contentType = "text/html; charset=utf-8");
    // Answers `path` with a redirect to `location`.
    void addRedirect(std::string path, std::string location);
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;
    int port() const { return port_; }
    // Starts answering on the port a refusing server held; an answering one stays as it is.
    void open();
    // Requests for `path` wait unanswered from now on, until releaseHeldBack() answers them as usual.
    void holdBack(std::string path);
    void releaseHeldBack();
    // How many requests wait unanswered.
    std::size_t heldBackCount() const { return heldBack_.size(); }

private:
    struct Page {
        std::string body;
        std::string contentType;
    };
    struct Callbacks;
    void respond(SoupServerMessage* message, const std::string& path);

    std::filesystem::path root_;
    std::map<std::string, Page> pages_;
    std::map<std::string, std::string> redirects_;
    std::set<std::string> heldBackPaths_;
    std::vector<std::pair<SoupServerMessage*, std::string>> heldBack_;  // the server's references
    SoupServer* server_ = nullptr;
    GSocket* heldSocket_ = nullptr;  // the refusing server's port, until it opens
    int port_ = 0;
};

}  // namespace vorn::test
