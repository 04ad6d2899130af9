#include "kit/Cloud/SprandelBridge.hpp"

#include "kit/System/BackgroundWork.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fmt/format.h>

namespace vorn {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::size_t shortestToken = 16;
constexpr auto healthTimeout = 1500ms;
constexpr auto lookupTimeout = 30s;
constexpr auto linkOpenTimeout = 8s;
constexpr auto linkReleaseTimeout = 4s;

const std::string* nonEmptyString(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end()) return nullptr;
    const auto* text = found->get_ptr<const std::string*>();
    return text && !text->empty() ? text : nullptr;
}

}  // namespace

const SprandelBridge& SprandelBridge::shared() {
    static const SprandelBridge bridge;
    return bridge;
}

std::filesystem::path SprandelBridge::defaultBaseDirectory() {
    return VornSupportFolders::homeDirectory() / ".sprandel";
}

SprandelBridge::SprandelBridge(int port, std::optional<std::filesystem::path> baseDirectory)
    : port_(port), baseDirectory_(baseDirectory ? std::move(*baseDirectory) : defaultBaseDirectory()) {}

std::optional<std::string> SprandelBridge::readToken() const {
    const auto content = readWholeFile(tokenFileURL());
    if (!content) return std::nullopt;
    const std::string token(UnicodeText::trimmed(*content));
    if (UnicodeText::graphemeCount(token) < shortestToken) return std::nullopt;
    return token;
}

SprandelBridge::Health SprandelBridge::checkHealth() const {
    HttpRequest request;
    request.url = fmt::format("http://127.0.0.1:{}/api/health", port_);
    request.timeout = healthTimeout;
    const auto response = HttpExchange::perform(request);
    if (!response || response->status != 200) return {};
    const json object = BoundedJson::parseObject(response->body);
    const auto ok = object.is_object() ? object.find("ok") : object.end();
    if (!object.is_object() || ok == object.end() || *ok != true) return {};
    const auto version = object.find("version");
    if (version == object.end() || !version->is_string()) return {true, std::nullopt};
    return {true, version->get<std::string>()};
}

tl::expected<json, SprandelBridgeError> SprandelBridge::call(std::string_view path, std::string_view method,
                                                             const std::optional<json>& body,
                                                             std::chrono::milliseconds timeout) const {
    const auto token = readToken();
    if (!token) return tl::unexpected(SprandelBridgeError::of(SprandelBridgeError::Kind::missingToken));
    HttpRequest request;
    request.url = fmt::format("http://127.0.0.1:{}{}{}", port_, path.starts_with('/') ? "" : "/", path);
    if (!HttpExchange::isWebURL(request.url))
        return tl::unexpected(SprandelBridgeError::of(SprandelBridgeError::Kind::invalidPath));
    request.method = std::string(method);
    request.timeout = timeout;
    request.headers = {{"Authorization", "Bearer " + *token}, {"Content-Type", "application/json"}};
    if (body && method != "GET") {
        // Text that is not UTF-8 fails the call rather than reaching the agent browser altered.
        try {
            request.body = body->dump();
        } catch (const json::type_error&) {
            return tl::unexpected(SprandelBridgeError::of(SprandelBridgeError::Kind::unwritableBody));
        }
    }

    const auto response = HttpExchange::perform(request);
    if (!response) {
        if (response.error().kind == VornTransportError::Kind::noHTTPAnswer)
            return tl::unexpected(SprandelBridgeError::of(SprandelBridgeError::Kind::noHTTPAnswer));
        return tl::unexpected(SprandelBridgeError::transport(response.error()));
    }
    json object = BoundedJson::parseObject(response->body);
    if (!object.is_object()) object = json::object();
    if (response->isSuccess()) return object;
    const auto error = object.find("error");
    return tl::unexpected(SprandelBridgeError::status(
        response->status, error != object.end() && error->is_string() ? error->get<std::string>()
                                                                      : fmt::format("HTTP {}", response->status)));
}

tl::expected<std::string, SprandelBridgeError> SprandelBridge::ephemeralWebLookup(const std::string& url,
                                                                                  const std::string& agentId) const {
    const json open{{"agentId", agentId}, {"url", url},     {"ephemeral", true},     {"snapshot", true},
                    {"tokenMode", "max"}, {"focus", false}, {"aiClient", "vornkavo"}};
    const auto opened = call("/api/agent/open", "POST", open, lookupTimeout);
    if (!opened) return tl::unexpected(opened.error());
    const auto lookup = [&]() -> tl::expected<std::string, SprandelBridgeError> {
        const auto snapshot = opened->find("snapshot");
        if (snapshot != opened->end()) {
            if (const auto* text = nonEmptyString(*snapshot, "compactText")) return *text;
        }
        const auto read =
            call("/api/agent/snapshot", "POST", json{{"agentId", agentId}, {"format", "compact"}}, lookupTimeout);
        if (!read) return tl::unexpected(read.error());
        if (const auto* text = nonEmptyString(*read, "compactText")) return *text;
        if (const auto* text = nonEmptyString(*read, "text")) return *text;
        return "Loaded " + url + " via Sprandel.";
    }();
    // The profile is released once the page has been read, whichever way that ended: a release sent
    // earlier could delete the profile under the snapshot. Nobody waits for it. On a worker, where this
    // call runs, the queue cannot refuse it: the calling worker takes it once done if no other does.
    (void)BackgroundWork::start([bridge = *this, agentId] {
        (void)bridge.call("/api/agent/release", "POST", json{{"agentId", agentId}, {"deleteProfile", true}},
                          lookupTimeout);
    });
    return lookup;
}

bool SprandelBridge::openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) const {
    if (!checkHealth().running) return false;
    const json open{{"agentId", agentId}, {"url", url}, {"focus", bringToFront}, {"aiClient", "vornkavo"}};
    if (!call("/api/agent/open", "POST", open, linkOpenTimeout)) return false;
    (void)call("/api/agent/release", "POST", json{{"agentId", agentId}}, linkReleaseTimeout);
    return true;
}

}  // namespace vorn
