#pragma once

#include "kit/Cloud/SprandelBridgeError.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The client of the sibling agent browser's loopback API on 127.0.0.1: whether it runs and in which
// version, an authenticated call, reading a page once in a throwaway agent profile, and handing it
// a link. It keeps no state (the token is read afresh for every call), so calls may run at once
// from any number of workers. Every call blocks: run it on a worker (BackgroundWork), never on the
// main loop.
class SprandelBridge {
public:
    static constexpr int defaultPort = 47891;

    struct Health {
        bool running = false;
        std::optional<std::string> version;
        bool operator==(const Health&) const = default;
    };

    // Port 47891 and the agent browser's own folder, ~/.sprandel.
    static const SprandelBridge& shared();
    static std::filesystem::path defaultBaseDirectory();

    explicit SprandelBridge(int port = defaultPort, std::optional<std::filesystem::path> baseDirectory = std::nullopt);

    int port() const { return port_; }
    const std::filesystem::path& baseDirectoryURL() const { return baseDirectory_; }
    std::filesystem::path tokenFileURL() const { return baseDirectory_ / "token"; }

    // The token file's text, trimmed, when it has more than 15 characters.
    std::optional<std::string> readToken() const;
    // GET /api/health without a token (1.5 s): running for status 200 with a JSON object whose "ok"
    // is true; its "version" when that is a text. Never fails.
    Health checkHealth() const;
    // The answer's JSON object (empty when it has none) for a 2xx answer. The body goes out as JSON
    // with every method but GET.
    tl::expected<nlohmann::json, SprandelBridgeError> call(std::string_view path, std::string_view method,
                                                           const std::optional<nlohmann::json>& body,
                                                           std::chrono::milliseconds timeout) const;
    // Opens the address, exactly as given, in a throwaway agent profile and returns the page's
    // text; the profile is released afterwards by work queued behind this call, whichever way the
    // lookup ends once the page was opened (never on this call's thread: off the workers, with no
    // thread to give, nothing releases it). Callers check the address before they pass it.
    tl::expected<std::string, SprandelBridgeError> ephemeralWebLookup(const std::string& url,
                                                                      const std::string& agentId) const;
    // Health first, then the open call (8 s); a taken link releases its agent (4 s, answer ignored).
    bool openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) const;

private:
    int port_;
    std::filesystem::path baseDirectory_;
};

}  // namespace vorn
