/*
 * Talks to the sibling agent browser over loopback HTTP with libcurl, where each request blocks
 * its thread until it is answered or times out. Opening a link first checks health without a
 * token, then posts the open call, then releases the agent; the posts read the token file anew and
 * carry it as a bearer header. Failures of any step come back as false or an empty optional.
 * `inBackground` moves such a sequence off the main thread and posts the outcome back.
 */
#include "app/AgentBrowser/KavoSprandelClient.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <glib.h>

#include <memory>
#include <system_error>
#include <thread>

#include "kit/System/CurlSupport.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Counted in graphemes after trimming: a text of 15 is refused and one of 16 is accepted.
constexpr std::size_t shortestToken = 16;
// Each limit covers a whole request, connecting included. Opening a link makes three in turn, so
// it can hold its thread for about 1.5 + 8 + 4 = 13.5 seconds.
constexpr auto healthTimeout = std::chrono::milliseconds(1500);
constexpr auto openTimeout = std::chrono::seconds(8);
constexpr auto releaseTimeout = std::chrono::seconds(4);

// Any HTTP status counts as an answer here, 404 or 500 included; the callers decide which ones
// mean success.
struct Answer {
    long status = 0;
    std::string body;
};

// One request; nothing when no HTTP answer came back in time.
std::optional<Answer> send(const std::string& url, const char* method, curl_slist* headers, const std::string* payload,
                           std::chrono::milliseconds timeout) {
    CurlSupport::Easy easy(curl_easy_init());
    if (!easy) return std::nullopt;
    CURL* c = easy.get();
    Answer answer;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // A proxy setting must never receive the bearer token.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    // Redirects are not followed, which is curl's default, so a 302 comes back as its own status
    // and the callers treat it as a failure.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    // Requests run on worker threads, where curl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method);
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (payload) {
        // The explicit size keeps curl from measuring the body with strlen. curl does not copy the
        // body, so `payload` must live until the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload->size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, payload->c_str());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CurlSupport::appendToString);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    if (curl_easy_perform(c) != CURLE_OK) return std::nullopt;
    if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status) != CURLE_OK || answer.status == 0)
        return std::nullopt;
    return answer;
}

}  // namespace

std::filesystem::path KavoSprandelClient::defaultBaseDirectory() {
    return std::filesystem::path(g_get_home_dir()) / ".sprandel";
}

KavoSprandelClient::KavoSprandelClient(int port, std::filesystem::path baseDirectory)
    : port_(port), baseDirectory_(std::move(baseDirectory)) {}

std::optional<std::string> KavoSprandelClient::readToken() const {
    const auto content = readWholeFile(baseDirectory_ / "token");
    if (!content) return std::nullopt;
    const std::string token(UnicodeText::trimmed(*content));
    if (UnicodeText::graphemeCount(token) < shortestToken) return std::nullopt;
    return token;
}

bool KavoSprandelClient::isRunning() const {
    const auto answer =
        send(fmt::format("http://127.0.0.1:{}/api/health", port_), "GET", nullptr, nullptr, healthTimeout);
    if (!answer || answer->status != 200) return false;
    // Parsing without exceptions gives a discarded value for malformed text, which fails the
    // object test below. A missing `ok` reads as null, and the number 1 does not equal true
    // either.
    const auto json = nlohmann::json::parse(answer->body, nullptr, false);
    return json.is_object() && json.value("ok", nlohmann::json()) == true;
}

bool KavoSprandelClient::postAuthorized(std::string_view path, const nlohmann::json& body,
                                        std::chrono::milliseconds timeout) const {
    const auto token = readToken();
    if (!token) return false;
    curl_slist* raw = curl_slist_append(nullptr, "Content-Type: application/json");
    raw = curl_slist_append(raw, ("Authorization: Bearer " + *token).c_str());
    // The agent browser owes no 100-continue.
    raw = curl_slist_append(raw, "Expect:");
    // Owns the header list until after the request, because curl only keeps a pointer to it.
    const CurlSupport::Headers headers(raw);
    // Invalid UTF-8, for instance in a URL, is replaced in the output; the default handler would
    // throw instead.
    const std::string payload = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto answer = send(fmt::format("http://127.0.0.1:{}{}{}", port_, path.starts_with('/') ? "" : "/", path),
                             "POST", headers.get(), &payload, timeout);
    return answer && answer->status >= 200 && answer->status <= 299;
}

bool KavoSprandelClient::openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront) const {
    if (!isRunning()) return false;
    const nlohmann::json open{{"agentId", agentID}, {"url", url}, {"focus", bringToFront}, {"aiClient", "vornkavo"}};
    if (!postAuthorized("/api/agent/open", open, openTimeout)) return false;
    // The link is already open by now, so a failed release does not change the result.
    postAuthorized("/api/agent/release", nlohmann::json{{"agentId", agentID}}, releaseTimeout);
    return true;
}

void KavoSprandelClient::inBackground(std::function<bool(const KavoSprandelClient&)> request,
                                      std::function<void(bool)> completion) const {
    // Done on the calling thread before the worker exists, so that no two workers race to
    // initialise curl.
    CurlSupport::ensureGlobalInit();
    // Shared because both the worker and the catch block need the completion: had it been moved
    // into the lambda, nothing would be left to call when the thread fails to start.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(completion));
    try {
        std::thread([client = *this, request = std::move(request), answer] {
            const bool result = request(client);
            MainThread::post([result, answer] { (*answer)(result); });
        }).detach();
    } catch (const std::system_error&) {
        MainThread::post([answer] { (*answer)(false); });
    }
}

}  // namespace vorn
