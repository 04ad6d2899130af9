/*
 * Answers a request in up to three steps: the health check, the token check, then a chain of path
 * comparisons in dispatch(). Bodies are read leniently: one that is not a JSON object becomes an
 * empty object, and a member of the wrong type falls back as if it were missing. Some driver calls
 * return a payload at once; others take a callback, which withStatus() builds so that the HTTP
 * status follows from the payload's flags. Health answers share a briefly cached browser state.
 */
#include "app/ControlAPI/KavoControlAPIRouter.hpp"

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <charconv>

namespace vorn {

using nlohmann::json;

namespace {

// A body member of another JSON type than asked counts as missing.
template <typename T>
std::optional<T> member(const json& body, const char* key) {
    const auto it = body.find(key);
    return it == body.end() ? std::nullopt : JsonValueReader<T>::read(*it);
}

int intMember(const json& body, const char* key, int fallback) {
    const auto value = member<std::int64_t>(body, key);
    if (!value) return fallback;
    // Clamps before narrowing, so 3000000000 becomes 2147483647 instead of some unrelated number.
    return static_cast<int>(std::clamp<std::int64_t>(*value, INT32_MIN, INT32_MAX));
}

std::optional<std::string> query(const ParsedHTTPRequest& request, const char* name) {
    const auto it = request.queryItems.find(name);
    return it == request.queryItems.end() ? std::nullopt : std::optional(it->second);
}

// The number parser takes no plus sign, so one is removed first: "+25" gives 25, while "++25" is
// refused. "-5" is accepted, so callers can get negative numbers.
std::optional<int> decimal(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters, as in "25x"; a value too
    // large for int shows up as an error in ec.
    if (text.empty() || text.starts_with('+') || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

json bodyObject(const std::string& bytes) {
    if (bytes.empty()) return json::object();
    auto parsed = json::parse(bytes, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() ? parsed : json::object();
}

bool flag(const json& payload, const char* key) {
    const auto it = payload.find(key);
    // The type test comes first because reading a bool from a value of another type would throw.
    return it != payload.end() && it->is_boolean() && it->get<bool>();
}

int okOr400(const json& payload) { return flag(payload, "ok") ? 200 : 400; }
// Success wins over requiresHuman. 403 tells the client that a human is needed, and 400 covers the
// remaining failures.
int guardedStatus(const json& payload) {
    return flag(payload, "ok") ? 200 : (flag(payload, "requiresHuman") ? 403 : 400);
}

}  // namespace

KavoControlAPIRouter::KavoControlAPIRouter(KavoControlAPIWorkspace workspace, KavoAgentActions& driver,
                                           std::optional<std::string> bearerToken, KavoAgentBrowserHealth& browser,
                                           const Clock& clock, std::string appVersion)
    : workspace_(std::move(workspace)),
      driver_(driver),
      expectedAuthorization_(bearerToken ? std::optional("Bearer " + *bearerToken) : std::nullopt),
      browser_(browser),
      clock_(clock),
      appVersion_(std::move(appVersion)),
      boundPort_(KavoControlAPIContract::defaultPort) {}

void KavoControlAPIRouter::routeRequest(const ParsedHTTPRequest& request, Respond respond) {
    if (request.method == "GET" && request.path == "/api/health") return answerHealth(std::move(respond));
    if (!isAuthorized(request))
        return respond(401, {{"ok", false}, {"error", "Unauthorized: invalid VornKavo Control API token"}});
    // The body is parsed after the token check, so an unauthorized request costs no JSON parsing.
    dispatch(request, bodyObject(request.bodyData), std::move(respond));
}

bool KavoControlAPIRouter::isAuthorized(const ParsedHTTPRequest& request) const {
    if (!expectedAuthorization_) return false;
    const auto it = request.headers.find("authorization");
    // The whole header value is compared, scheme included, with the string built once in the
    // constructor.
    return KavoControlAPIContract::constantTimeEquals(it == request.headers.end() ? "" : it->second,
                                                      *expectedAuthorization_);
}

void KavoControlAPIRouter::answerHealth(Respond respond) {
    // Serves both the cached and the fresh path. The permission mode and service count are read
    // when it runs, so they are current even when the browser state comes from the cache.
    auto answer = [this, respond = std::move(respond)] {
        respond(200, {{"ok", true},
                      {"app", "VornKavo"},
                      {"version", appVersion_},
                      {"port", boundPort_},
                      {"permissionMode", rawValue(workspace_.settings.get().aiPermissionMode)},
                      {"serviceCount", workspace_.services.get().size()},
                      {"sprandelConnected", cachedBrowserConnected_}});
    };
    const auto now = clock_.monotonicNow();
    // A check asked for at 0 s still serves a request at exactly 5 s; a later one asks again. The
    // age counts from the asking, since now is taken before the check starts.
    if (cachedBrowserCheckedAt_ && now - *cachedBrowserCheckedAt_ <= healthCacheLifetime) return answer();
    browser_.checkHealth([this, alive = std::weak_ptr<bool>(alive_), now,
                          answer = std::move(answer)](const KavoAgentBrowserHealth::Answer& running) {
        // The answer closure uses this, so it must not run once the router is gone; respond is
        // then dropped uncalled.
        if (alive.expired()) return;
        // A check that could not run is no answer to keep: the next request asks again.
        cachedBrowserConnected_ = running.value_or(false);
        if (running) cachedBrowserCheckedAt_ = now;
        answer();
    });
}

void KavoControlAPIRouter::dispatch(const ParsedHTTPRequest& request, const json& body, Respond respond) {
    const auto& method = request.method;
    const auto& path = request.path;
    const auto service = member<std::string>(body, "service");
    auto withStatus = [respond](int (*status)(const json&)) {
        return [respond, status](json payload) {
            // Worked out before the move: inside a single call, the payload could be moved away
            // before its flags are read.
            const int code = status(payload);
            respond(code, std::move(payload));
        };
    };

    if (method == "GET" && path == "/api/services") return respond(200, driver_.servicesPayload());
    if (method == "GET" && path == "/api/feed") {
        const bool unreadOnly = query(request, "unreadOnly") == "true" || query(request, "unread") == "1";
        const auto limitText = query(request, "limit");
        // A missing limit and one that is not a number both give 25.
        const int limit = (limitText ? decimal(*limitText) : std::nullopt).value_or(25);
        return respond(200, driver_.feedPayload(query(request, "service"), unreadOnly, limit));
    }
    // The GET routes are all above, so a GET on a POST path ends here with 404 rather than 405.
    if (method != "POST") return respond(404, {{"ok", false}, {"error", "Route not found: " + method + " " + path}});

    if (path == "/api/service/select") {
        auto payload = driver_.selectService(service.value_or(""));
        // 423 Locked: the service is there, and selecting it waits for the owner to unlock.
        const int status = flag(payload, "ok") ? 200 : (flag(payload, "locked") ? 423 : 404);
        return respond(status, std::move(payload));
    }
    if (path == "/api/service/sleep-inactive") {
        workspace_.sleep.sleepInactiveServices(member<bool>(body, "includePinned").value_or(false));
        return respond(200, {{"ok", true},
                             {"residentCount", workspace_.sleep.residentServiceCount()},
                             {"sleepingCount", workspace_.sleep.sleepingServiceCount()}});
    }
    if (path == "/api/dnd") {
        // A positive minutes value wins over enabled and is capped to fit an int. Zero, a negative
        // number or no number goes to the toggle: minutes 0 with enabled false passes false on,
        // and a body with neither passes no value.
        if (const auto minutes = member<std::int64_t>(body, "minutes"); minutes && *minutes > 0) {
            workspace_.doNotDisturb.snoozeDoNotDisturb(static_cast<int>(std::min<std::int64_t>(*minutes, INT32_MAX)));
        } else {
            workspace_.doNotDisturb.toggleDoNotDisturb(member<bool>(body, "enabled"));
        }
        // Built after the change, so the answer reports the new state.
        json payload = {{"ok", true}, {"doNotDisturb", workspace_.settings.get().doNotDisturb}};
        if (const auto until = workspace_.doNotDisturb.dndSnoozeEndTimeFormatted()) payload["snoozeUntil"] = *until;
        return respond(200, std::move(payload));
    }
    if (path == "/api/agent/snapshot")
        return driver_.snapshot(service, member<std::string>(body, "mode").value_or("all"),
                                intMember(body, "maxNodes", 80), intMember(body, "maxTextChars", 3600),
                                member<bool>(body, "diff").value_or(false), withStatus(okOr400));
    if (path == "/api/agent/extract")
        return driver_.extractText(service, intMember(body, "maxChars", 6000), withStatus(okOr400));
    // Click, fill and press use guardedStatus, so a refusal marked requiresHuman becomes 403; the
    // other callback routes answer just 200 or 400.
    if (path == "/api/agent/click")
        return driver_.click(service, member<std::string>(body, "target").value_or(""),
                             member<std::string>(body, "label"), withStatus(guardedStatus));
    if (path == "/api/agent/fill")
        return driver_.fill(service, member<std::string>(body, "target").value_or(""),
                            member<std::string>(body, "value").value_or(""), withStatus(guardedStatus));
    if (path == "/api/agent/press")
        return driver_.pressKey(service, member<std::string>(body, "key").value_or(""), withStatus(guardedStatus));
    if (path == "/api/agent/scroll")
        return driver_.scroll(service, member<std::string>(body, "direction").value_or("down"), withStatus(okOr400));
    if (path == "/api/agent/screenshot")
        return driver_.screenshot(service, intMember(body, "maxWidth", 1024), withStatus(okOr400));
    if (path == "/api/agent/batch") {
        std::vector<json> steps;
        // One wrong item empties the whole list: [{}, 3] passes on no steps rather than the first
        // alone. The batch call is made even then, and its payload sets the status.
        if (const auto it = body.find("steps"); it != body.end() && it->is_array()) {
            // A list holding anything but objects is not a list of steps.
            if (std::all_of(it->begin(), it->end(), [](const json& s) { return s.is_object(); }))
                steps.assign(it->begin(), it->end());
        }
        return driver_.batch(service, steps, member<bool>(body, "stopOnError").value_or(true), withStatus(okOr400));
    }
    if (path == "/api/agent/request-human")
        return respond(200, driver_.requestHuman(service, member<std::string>(body, "reason").value_or(""),
                                                 member<std::string>(body, "agent").value_or("External AI Agent")));
    respond(404, {{"ok", false}, {"error", "Route not found: " + method + " " + path}});
}

}  // namespace vorn
