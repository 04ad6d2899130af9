#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn {

// Blocking requests to the sibling agent browser's loopback API on 127.0.0.1. They must not run
// on the main thread: `inBackground` runs one on a worker and answers on the main loop.
class KavoSprandelClient {
public:
    static constexpr int defaultPort = 47891;
    // The agent browser's own folder, ~/.sprandel, where it keeps its API token.
    static std::filesystem::path defaultBaseDirectory();

    explicit KavoSprandelClient(int port = defaultPort, std::filesystem::path baseDirectory = defaultBaseDirectory());

    // The trimmed text of the token file when it holds more than 15 characters; read afresh each time.
    std::optional<std::string> readToken() const;
    // GET /api/health without a token, 1.5 s at most: running only for status 200 with a JSON
    // object whose `ok` is true.
    bool isRunning() const;
    // POST of a JSON object with the bearer token; true only for a 2xx answer. Without a token
    // nothing is sent.
    bool postAuthorized(std::string_view path, const nlohmann::json& body, std::chrono::milliseconds timeout) const;
    // Asks the agent browser to open a link: health first, then the open call (8 s); a taken link
    // releases the agent (4 s, its answer ignored). False when it is not running or the open failed.
    bool openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront) const;

    // Runs `request` on a worker thread with a copy of this client; `completion` gets its answer
    // on the main loop (false when no worker could start).
    void inBackground(std::function<bool(const KavoSprandelClient&)> request,
                      std::function<void(bool)> completion) const;

private:
    int port_;
    std::filesystem::path baseDirectory_;
};

}  // namespace vorn
