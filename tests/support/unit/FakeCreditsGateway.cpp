/*
 * Answers the account API and the connect page from one handler that holds the mutex for the whole
 * request. A queued reply comes first, then the sign-in and logout routes, and everything after
 * that needs the valid token. The connect page issues a code and remembers its challenge, and
 * redeeming that code with the matching verifier yields the token; the device route grants it once
 * its scripted errors run out. The public fields are read while a request is handled, so set them
 * before sending it.
 */
#include "support/unit/FakeCreditsGateway.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn::test {
namespace {

using Json = nlohmann::json;

RecordingHttpServer::Response json(int status, const Json& body) { return {status, body.dump()}; }

}  // namespace

// A target without a query, or with one that cannot be parsed, gives an empty map. Of repeated
// names the last value stays. Percent escapes are decoded ("a%20b" becomes "a b"), but a plus sign
// is kept as it is.
std::map<std::string, std::string> queryItems(const std::string& target) {
    std::map<std::string, std::string> items;
    const auto question = target.find('?');
    if (question == std::string::npos) return items;
    GHashTable* table = g_uri_parse_params(target.c_str() + question + 1, -1, "&", G_URI_PARAMS_NONE, nullptr);
    if (!table) return items;
    GHashTableIter it;
    gpointer key, value;
    g_hash_table_iter_init(&it, table);
    while (g_hash_table_iter_next(&it, &key, &value))
        items[static_cast<const char*>(key)] = static_cast<const char*>(value);
    g_hash_table_unref(table);
    return items;
}

namespace {

// Escapes all but the unreserved characters, so a value cannot break up the query: "a b&c" becomes
// "a%20b%26c".
std::string escaped(const std::string& text) {
    char* out = g_uri_escape_string(text.c_str(), nullptr, FALSE);
    std::string result(out);
    g_free(out);
    return result;
}

// The lookup uses the lower-case header name, and the value must match in full, including the
// single space after "Bearer".
bool bearerIs(const RecordingHttpServer::Request& request, const std::string& token) {
    const auto found = request.headers.find("authorization");
    return found != request.headers.end() && found->second == "Bearer " + token;
}

}  // namespace

std::string pkceChallenge(const std::string& verifier) {
    guint8 digest[32];
    gsize length = sizeof digest;
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(verifier.data()), verifier.size());
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    // The 32 digest bytes encode to 44 characters, the last of them padding; removing it leaves
    // 43.
    gchar* base64 = g_base64_encode(digest, length);
    std::string text(base64);
    g_free(base64);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

FakeCreditsGateway::FakeCreditsGateway() : server_([this](const Request& request) { return handle(request); }) {}

std::string FakeCreditsGateway::baseURL() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

void FakeCreditsGateway::queue(const std::string& route, Reply reply) {
    std::lock_guard lock(mutex_);
    queued_[route].push_back(std::move(reply));
}

// Replaces whatever polls were left from an earlier script.
void FakeCreditsGateway::setDevicePolls(std::vector<std::string> errorCodes) {
    std::lock_guard lock(mutex_);
    polls_.assign(errorCodes.begin(), errorCodes.end());
}

// The overrides stay in force for each later visit to the connect page until they are set again.
void FakeCreditsGateway::setConnectRedirectOverrides(std::map<std::string, std::optional<std::string>> overrides) {
    std::lock_guard lock(mutex_);
    redirectOverrides_ = std::move(overrides);
}

std::string FakeCreditsGateway::routeOf(const Request& request) {
    // Without a question mark find() gives npos and substr() keeps the whole target, so "GET
    // /v1/me" and "GET /v1/me?x=1" are the same route.
    return request.method + " " + request.target.substr(0, request.target.find('?'));
}

std::vector<FakeCreditsGateway::Request> FakeCreditsGateway::requestsTo(const std::string& route) const {
    std::vector<Request> found;
    // requests() returns a copy, so moving entries out leaves the server's record intact.
    for (auto& request : requests())
        if (routeOf(request) == route) found.push_back(std::move(request));
    return found;
}

FakeCreditsGateway::Reply FakeCreditsGateway::handle(const Request& request) {
    // The helpers called from here rely on this lock and must not take it again, since the mutex
    // is not recursive.
    std::lock_guard lock(mutex_);
    const auto route = routeOf(request);
    // Staged replies come before the token check, so they are served with or without a token. A
    // used-up queue stays in the map, hence the test for empty.
    if (auto staged = queued_.find(route); staged != queued_.end() && !staged->second.empty()) {
        auto reply = std::move(staged->second.front());
        staged->second.pop_front();
        return reply;
    }
    if (route == "GET /baglan") return connectPage(request);
    if (route == "POST /v1/connect/token") return redeem(request);
    if (route == "POST /v1/device/code")
        return json(200, {{"device_code", "dev-1"},
                          {"user_code", "WXYZ-1234"},
                          {"verification_uri", baseURL() + "/device"},
                          {"verification_uri_complete", baseURL() + "/device?code=WXYZ-1234"},
                          {"expires_in", 600},
                          {"interval", 5}});
    if (route == "POST /v1/device/token") return poll();
    if (route.starts_with("POST /v1/logout")) return json(200, Json::object());
    // The order matters: an unknown route without the token gets 401, and only with it 404.
    if (!bearerIs(request, validToken)) return json(401, {{"error", "invalid_token"}});
    if (route == "GET /v1/me") return json(200, profile);
    if (route == "GET /v1/ai/models") return json(200, models);
    if (route == "POST /v1/ai/chat/completions") return chatCompletion();
    // The budget is echoed back but not stored, so `profile` stays as the test set it.
    if (route == "PUT /v1/app-budgets") return json(200, {{"budget", Json::parse(request.body)}});
    if (route.starts_with("DELETE /v1/app-budgets/")) return {204, ""};
    return json(404, {{"error", "not_found"}});
}

FakeCreditsGateway::Reply FakeCreditsGateway::connectPage(const Request& request) {
    auto query = queryItems(request.target);
    const std::string code = "code-" + std::to_string(nextCode_++);
    // The challenge is stored under the code issued here, even if an override then puts a
    // different code into the redirect; redeem() refuses a code it never issued.
    challengesByCode_[code] = query["code_challenge"];
    std::map<std::string, std::optional<std::string>> items{{"code", code}, {"state", query["state"]}};
    // An override with no value replaces the item by an empty optional, which the loop below
    // leaves out of the URL.
    for (const auto& [name, value] : redirectOverrides_) items[name] = value;
    std::string location = query["redirect_uri"] + "/?";
    for (const auto& [name, value] : items)
        if (value) location += name + "=" + escaped(*value) + "&";
    // Removes the trailing "&", or the "?" when every item was removed.
    location.pop_back();
    return {302, "", false, {{"Location", location}, {"Content-Type", "text/plain"}}};
}

FakeCreditsGateway::Reply FakeCreditsGateway::redeem(const Request& request) {
    const auto body = Json::parse(request.body, nullptr, false);
    const auto code = body.value("code", std::string());
    const auto found = challengesByCode_.find(code);
    if (found == challengesByCode_.end() || found->second != pkceChallenge(body.value("code_verifier", "")))
        return json(400, {{"error", "invalid_grant"}});
    // A code works once: a second redemption gets invalid_grant. A wrong verifier returns before
    // this, so the code can still be redeemed.
    challengesByCode_.erase(found);
    return json(200, {{"access_token", validToken}});
}

// The chat-completions form with the gateway's billing fields.
FakeCreditsGateway::Reply FakeCreditsGateway::chatCompletion() const {
    // Rounding keeps a binary fraction just below the exact amount from losing a micro. A balance
    // of 2.25 gives 2250000 micros and, at 1000 micros each, 2250 credits.
    const std::int64_t micros = std::llround(balanceAfterChat * 1'000'000);
    const Json answer{
        {"id", "chatcmpl-gateway"},
        {"object", "chat.completion"},
        {"model", "quillmere-auto"},
        {"choices",
         {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", chatReply}}}, {"finish_reason", "stop"}}}},
        {"quillmere_billing",
         {{"available_usd", balanceAfterChat}, {"available_micros", micros}, {"credits_available", micros / 1000}}}};
    return json(200, answer);
}

FakeCreditsGateway::Reply FakeCreditsGateway::poll() {
    // With two codes scripted, the first two polls get 400 and the third, like those after it,
    // gets the token.
    if (polls_.empty()) return json(200, {{"access_token", validToken}});
    const auto code = polls_.front();
    polls_.pop_front();
    return json(400, {{"error", code}});
}

}  // namespace vorn::test
