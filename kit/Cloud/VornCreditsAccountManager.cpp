/*
 * Talks to the credits gateway for one account: signing in and out, the profile, app budgets and
 * the AI model list. A method describes its request as a Call, which request() turns into an HTTP
 * request and send() performs; account calls go through sendAuthenticated(), which finds the token
 * and sorts out error statuses. Both ways of signing in end by saving the token under the
 * gateway's address, where later calls find it. Failures come back as values, and those with a
 * detail are logged on the way.
 */
#include "kit/Cloud/VornCreditsAccountManager.hpp"

#include "kit/Cloud/VornAppBundle.hpp"
#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/VornConfiguredAddress.hpp"
#include "kit/System/VornURLQuery.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

#include <fmt/format.h>

namespace vorn {
namespace {

constexpr std::string_view fallbackAppName = "Quillmere";
constexpr std::string_view logCategory = "credits";

constexpr std::chrono::seconds signInTimeout{15};
constexpr std::chrono::seconds readTimeout{12};
constexpr std::chrono::seconds writeTimeout{15};
// Limits the logout request, which signOut() waits for before it removes the local token.
constexpr std::chrono::seconds signOutTimeout{8};

// Takes status and body together, so the error is built from what the gateway itself answered.
VornCreditsFailure serverError(const HttpResponse& response) {
    return VornCreditsError::serverError(response.status, response.body);
}

// Turns a successful answer into a record. A body that is not JSON and JSON that does not fit the
// record both come back as failures naming `what`; the callers log them, because only they know
// the call.
template <typename Record>
VornCreditsResult<Record> decode(const HttpResponse& response, const char* what) {
    auto json = BoundedJson::parse(response.body);
    if (!json) return tl::unexpected(VornCreditsFailure(JsonError{std::string(what) + ": not a JSON document"}));
    auto record = Record::fromJSON(*json, what);
    if (!record) return tl::unexpected(VornCreditsFailure(record.error()));
    return std::move(*record);
}

// The app's name in a path: the path's characters but "/", "?" and "#" stay as they are.
std::string encodedPathSegment(const std::string& app) { return VornURLQuery::percentEncoded(app, "!$&'()*+,;=:@"); }

// A budget names its app; a blank name is refused before anything is sent.
VornCreditsResult<std::string> budgetAppName(const std::string& app) {
    const auto name = UnicodeText::trimmed(app);
    if (name.empty())
        return tl::unexpected(VornCreditsFailure(VornCreditsError::serverError(400, "Missing app identifier.")));
    return std::string(name);
}

// A cap of 0 or less is sent as null, just like a missing one, so 0 never reaches the gateway as a
// limit: 250 stays 250, while 0 and -5 become null.
nlohmann::json capOrNull(std::optional<double> value) {
    if (value && *value > 0) return *value;
    return nullptr;
}

// A missing key, a value that is not a string and an empty string all give nothing, so an answer
// like {"access_token": ""} does not count as a token.
std::optional<std::string> nonEmptyString(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    auto text = found->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

// The paths bring their own leading slash, so the slashes around the base are taken off before
// joining. The joined text is what gets tested, and a base that does not make a web address gives
// no page.
std::optional<std::string> portalPage(std::string_view portalBase, std::string_view path) {
    auto url = std::string(VornConfiguredAddress::withoutOuterSlashes(portalBase)) + std::string(path);
    if (!HttpExchange::isWebURL(url)) return std::nullopt;
    return url;
}

}  // namespace

// The locations of the account file are settled once, here, so a later change of the environment
// variables has no effect on this object.
VornCreditsAccountManager::VornCreditsAccountManager(Options options)
    : accountFile_(VornCreditsAccountFile::resolveLocations(options.accountDirectory, options.legacyDirectory),
                   options.logger),
      logger_(options.logger),
      gatewayURLOverride_(std::move(options.gatewayURLOverride)),
      openBrowser_(std::move(options.openBrowser)),
      randomSource_(std::move(options.randomSource)) {}

// Hands the failure back unchanged, so that callers can log and return in one expression. A
// failure without a detail passes through silently.
VornCreditsFailure VornCreditsAccountManager::logged(const Call& call, VornCreditsFailure failure) const {
    if (const auto detail = failure.detail(); detail && logger_)
        logger_->warn(fmt::format("The credits call {} {} failed: {}", call.method, call.path, *detail), logCategory);
    return failure;
}

// The key contains the gateway's address, so each gateway has its own token. After a switch to
// another gateway the old token stays in the file but is not sent to the new one.
std::string VornCreditsAccountManager::tokenKey() const {
    return std::string(tokenKeyPrefix) + resolvedGatewayURL(gatewayURLOverride_);
}

std::optional<std::string> VornCreditsAccountManager::savedToken() const { return accountFile_.value(tokenKey()); }

// A blank token is ignored and leaves a saved one in place; removing a token is the work of
// clearLocalToken().
void VornCreditsAccountManager::saveToken(const std::string& token) {
    const auto trimmed = UnicodeText::trimmed(token);
    if (trimmed.empty()) return;
    accountFile_.set(tokenKey(), std::string(trimmed));
}

void VornCreditsAccountManager::clearLocalToken() { accountFile_.remove(tokenKey()); }

std::string VornCreditsAccountManager::resolvedGatewayURL(const std::optional<std::string>& override) {
    return VornGatewayAddress::resolved(override);
}

// Gives text such as "Quillmere/1.0.0 Linux". It goes out as a header with each request that
// carries a token, and as the client name in the address of the connect page.
std::string VornCreditsAccountManager::currentAppHeader() {
    const auto name = VornFeedbackService::resolvedCurrentAppName(VornAppBundle::main(), fallbackAppName);
    return name + "/" + VornAppVersion::current("1.0.0", "100").shortVersion + " Linux";
}

// Only Turkish has its own page here; every other language gets the English one.
std::optional<std::string> VornCreditsAccountManager::topUpURL(std::string_view portalBase, VornLanguage language) {
    return portalPage(portalBase, language == VornLanguage::tr ? "/kredi" : "/en/credits");
}

std::optional<std::string> VornCreditsAccountManager::budgetsURL(std::string_view portalBase, VornLanguage language) {
    return portalPage(portalBase, language == VornLanguage::tr ? "/kullanim" : "/en/usage");
}

// Fails with notSignedIn when there is neither an override nor a saved token, so nothing is sent
// in that case.
VornCreditsResult<std::string> VornCreditsAccountManager::tokenFor(
    const std::optional<std::string>& tokenOverride) const {
    // An override is used exactly as given, and the account file is then not read.
    if (tokenOverride) return *tokenOverride;
    auto saved = savedToken();
    if (!saved) return tl::unexpected(VornCreditsFailure(VornCreditsError::of(VornCreditsError::Kind::notSignedIn)));
    return std::move(*saved);
}

// Builds the request without sending it. The gateway's address is resolved again for each call, in
// the same way as for the token's key, so the two belong together.
VornCreditsResult<HttpRequest> VornCreditsAccountManager::request(const Call& call,
                                                                  const std::optional<std::string>& token) const {
    HttpRequest request;
    request.url = resolvedGatewayURL(gatewayURLOverride_) + call.path;
    // Tested before the token is added, so no request carrying it is ever built for something that
    // is not a web address.
    if (!HttpExchange::isWebURL(request.url))
        return tl::unexpected(VornCreditsFailure(VornCreditsError::of(VornCreditsError::Kind::invalidGatewayURL)));
    request.method = call.method;
    request.timeout = call.timeout;
    // The sign-in calls pass no token, so neither of these headers goes out with them.
    if (token) {
        request.headers.emplace_back("Authorization", "Bearer " + *token);
        request.headers.emplace_back("X-Quill-App", currentAppHeader());
    }
    if (call.body) {
        request.headers.emplace_back("Content-Type", "application/json");
        // By default the JSON library throws on text that is not valid UTF-8. With `replace`, such
        // bytes, for example in an app name, become the replacement character and the call goes
        // on.
        request.body = call.body->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return request;
}

// Fails only when the request cannot be built or the exchange itself fails. An answer with an
// error status is returned like any other, because the device poll needs to read its body.
VornCreditsResult<HttpResponse> VornCreditsAccountManager::send(const Call& call,
                                                                const std::optional<std::string>& token,
                                                                const Cancellation* cancellation) const {
    auto built = request(call, token);
    if (!built) return tl::unexpected(built.error());
    auto response = HttpExchange::perform(*built, cancellation);
    if (!response) return tl::unexpected(logged(call, response.error()));
    return std::move(*response);
}

// On success the returned response has a success status, so callers go straight to the body.
VornCreditsResult<HttpResponse> VornCreditsAccountManager::sendAuthenticated(
    const Call& call, const std::optional<std::string>& tokenOverride, const Cancellation* cancellation) const {
    auto token = tokenFor(tokenOverride);
    if (!token) return tl::unexpected(token.error());
    auto response = send(call, *token, cancellation);
    if (!response) return response;
    // Tested before the general check, so that callers can tell a refused token from other errors.
    // It is not logged, and the saved token is left in place.
    if (response->status == 401)
        return tl::unexpected(VornCreditsFailure(VornCreditsError::of(VornCreditsError::Kind::unauthorized)));
    if (!response->isSuccess()) return tl::unexpected(logged(call, serverError(*response)));
    return response;
}

// The first step of the device sign-in. Nothing is saved yet; the device code that
// pollDeviceSignIn() needs comes from this step's answer.
VornCreditsResult<VornDeviceSignInStart> VornCreditsAccountManager::startDeviceSignIn(
    const std::string& clientName, const Cancellation* cancellation) {
    const Call call{"POST", "/v1/device/code", false, nlohmann::json{{"client", clientName + " Linux"}}, signInTimeout};
    auto response = send(call, std::nullopt, cancellation);
    if (!response) return tl::unexpected(response.error());
    if (!response->isSuccess()) return tl::unexpected(logged(call, serverError(*response)));
    return decode<VornDeviceSignInStart>(*response, "device sign-in").map_error([&](auto failure) {
        return logged(call, std::move(failure));
    });
}

// Asks once and returns; repeating the question while the answer is pending is up to the caller.
// Waiting, refusal and expiry are results, while errors are kept for answers that fit none of
// them.
VornCreditsResult<VornDevicePollResult> VornCreditsAccountManager::pollDeviceSignIn(const std::string& deviceCode,
                                                                                    const Cancellation* cancellation) {
    using Kind = VornDevicePollResult::Kind;
    const Call call{"POST", "/v1/device/token", false, nlohmann::json{{"device_code", deviceCode}}, signInTimeout};
    auto response = send(call, std::nullopt, cancellation);
    if (!response) return tl::unexpected(response.error());
    auto object = BoundedJson::parseObject(response->body);
    // With an empty object in place of anything else, both lookups below find nothing and the poll
    // ends as a server error.
    if (!object.is_object()) object = nlohmann::json::object();
    // A success status without a usable token does not end the poll here. The error code is still
    // looked at, so a 200 answer with "authorization_pending" also counts as pending.
    if (response->isSuccess()) {
        if (auto token = nonEmptyString(object, "access_token")) {
            // Saved before the result is returned, so account calls made after an approval find
            // the token without being handed it.
            saveToken(*token);
            return VornDevicePollResult::approved(std::move(*token));
        }
    }
    // The gateway answers "not yet" and its relatives with an error status; they are outcomes.
    if (const auto error = object.find("error"); error != object.end() && error->is_string()) {
        const auto& code = error->get_ref<const std::string&>();
        if (code == "authorization_pending") return VornDevicePollResult::of(Kind::pending);
        if (code == "slow_down") return VornDevicePollResult::of(Kind::slowDown);
        if (code == "access_denied") return VornDevicePollResult::of(Kind::denied);
        // Both codes mean that this device code can no longer be used, so they share one outcome.
        if (code == "expired_token" || code == "invalid_grant") return VornDevicePollResult::of(Kind::expired);
    }
    // Reached by unknown error codes and by answers with neither a token nor an error code.
    return tl::unexpected(logged(call, serverError(*response)));
}

// The last step of the browser sign-in. The verifier must be the one whose challenge went into the
// connect page's address, since the gateway compares the two under PKCE. Unlike the device poll
// this has no waiting state: a missing token is an error even with a success status.
VornCreditsResult<std::string> VornCreditsAccountManager::redeemConnectCode(const std::string& code,
                                                                            const std::string& codeVerifier,
                                                                            const Cancellation* cancellation) {
    const Call call{"POST", "/v1/connect/token", false, nlohmann::json{{"code", code}, {"code_verifier", codeVerifier}},
                    signInTimeout};
    auto response = send(call, std::nullopt, cancellation);
    if (!response) return tl::unexpected(response.error());
    if (response->isSuccess()) {
        if (auto token = nonEmptyString(BoundedJson::parseObject(response->body), "access_token")) {
            saveToken(*token);
            return std::move(*token);
        }
    }
    return tl::unexpected(logged(call, serverError(*response)));
}

// Returns the profile without keeping it, so each call asks the gateway anew.
VornCreditsResult<VornCreditAccountProfile> VornCreditsAccountManager::fetchProfile(
    const std::optional<std::string>& tokenOverride, const Cancellation* cancellation) {
    const Call call{"GET", "/v1/me", true, std::nullopt, readTimeout};
    auto response = sendAuthenticated(call, tokenOverride, cancellation);
    if (!response) return tl::unexpected(response.error());
    return decode<VornCreditAccountProfile>(*response, "profile").map_error([&](auto failure) {
        return logged(call, std::move(failure));
    });
}

// Sends the caps of one app and returns the budget the gateway answers with. An empty optional
// means that the save succeeded but the answer held no readable budget, which callers must not
// take for a failure.
VornCreditsResult<std::optional<VornAppBudgetStatus>> VornCreditsAccountManager::saveAppBudget(
    const std::string& app, std::optional<double> dailyLimitCredits, std::optional<double> monthlyLimitCredits,
    std::optional<double> lowBalanceThresholdCredits, const std::optional<std::string>& tokenOverride,
    const Cancellation* cancellation) {
    // Looked up before the name is checked, so a user who is not signed in learns that first, even
    // with a blank app name.
    auto token = tokenFor(tokenOverride);
    if (!token) return tl::unexpected(token.error());
    const auto name = budgetAppName(app);
    if (!name) return tl::unexpected(name.error());
    nlohmann::json body{{"app", *name},
                        {"daily_limit_credits", capOrNull(dailyLimitCredits)},
                        {"monthly_limit_credits", capOrNull(monthlyLimitCredits)}};
    // A missing threshold leaves the key out of the request altogether, whereas a threshold of 0
    // sends an explicit null. The two caps above are always sent, as a number or as null.
    if (lowBalanceThresholdCredits) body["low_balance_threshold_credits"] = capOrNull(lowBalanceThresholdCredits);
    auto response =
        sendAuthenticated({"PUT", "/v1/app-budgets", true, std::move(body), writeTimeout}, *token, cancellation);
    if (!response) return tl::unexpected(response.error());
    const auto json = BoundedJson::parse(response->body);
    // The status has already shown success by now, so an unreadable body costs only the returned
    // budget.
    if (!json) return std::optional<VornAppBudgetStatus>();
    // The budget may be the whole answer or sit under "budget" or "app_budget", and the bare form
    // is tried first.
    if (auto whole = VornAppBudgetStatus::fromJSON(*json)) return std::optional(std::move(*whole));
    if (!json->is_object()) return std::optional<VornAppBudgetStatus>();
    // When "budget" is present, "app_budget" is not looked at.
    const auto wrapped = json->contains("budget") ? json->find("budget") : json->find("app_budget");
    if (wrapped == json->end() || !wrapped->is_object()) return std::optional<VornAppBudgetStatus>();
    auto inner = VornAppBudgetStatus::fromJSON(*wrapped);
    return inner ? std::optional(std::move(*inner)) : std::nullopt;
}

// The answer's body is ignored; a success status is enough. As in saveAppBudget(), the token is
// settled before the name.
VornCreditsResult<void> VornCreditsAccountManager::deleteAppBudget(const std::string& app,
                                                                   const std::optional<std::string>& tokenOverride,
                                                                   const Cancellation* cancellation) {
    auto token = tokenFor(tokenOverride);
    if (!token) return tl::unexpected(token.error());
    const auto name = budgetAppName(app);
    if (!name) return tl::unexpected(name.error());
    // The name becomes a single path segment, so "My App/2" is sent as "My%20App%2F2" and its
    // slash cannot start a new segment.
    auto response =
        sendAuthenticated({"DELETE", "/v1/app-budgets/" + encodedPathSegment(*name), true, std::nullopt, writeTimeout},
                          *token, cancellation);
    if (!response) return tl::unexpected(response.error());
    return {};
}

// Works like fetchProfile(), with another path and record type.
VornCreditsResult<VornGatewayAIModelsResponse> VornCreditsAccountManager::fetchAvailableAIProviders(
    const std::optional<std::string>& tokenOverride, const Cancellation* cancellation) {
    const Call call{"GET", "/v1/ai/models", true, std::nullopt, readTimeout};
    auto response = sendAuthenticated(call, tokenOverride, cancellation);
    if (!response) return tl::unexpected(response.error());
    return decode<VornGatewayAIModelsResponse>(*response, "AI models").map_error([&](auto failure) {
        return logged(call, std::move(failure));
    });
}

// The token is read before it is removed, because the logout request has to carry it. Without a
// saved token nothing is sent.
void VornCreditsAccountManager::signOut() {
    // Whatever the gateway says, or if it cannot be told, the local token goes.
    if (auto token = savedToken())
        (void)send({"POST", "/v1/logout", true, std::nullopt, signOutTimeout}, token, nullptr);
    // Removes only the entry of the current gateway, from both account files where they hold it;
    // other entries stay.
    clearLocalToken();
}

// Builds the page that the browser opens to sign in. The answer is to come back to the given port
// on this machine, so something must be listening there before the page is opened.
std::optional<std::string> VornCreditsAccountManager::connectPageURL(std::string_view portalBase, std::uint16_t port,
                                                                     const std::string& codeChallenge,
                                                                     const std::string& state) {
    const auto page = std::string(VornConfiguredAddress::withoutOuterSlashes(portalBase)) + "/baglan";
    // The page is tested before the query is added, so a bad portal address gives nothing.
    if (!HttpExchange::isWebURL(page)) return std::nullopt;
    // "S256" declares that the challenge is the SHA-256 hash of the verifier in base64url form, so
    // `codeChallenge` must have been made that way from the verifier later given to
    // redeemConnectCode().
    return VornURLQuery::withItems(page, {
                                             {"redirect_uri", "http://127.0.0.1:" + std::to_string(port)},
                                             {"code_challenge", codeChallenge},
                                             {"code_challenge_method", "S256"},
                                             {"state", state},
                                             {"client", currentAppHeader()},
                                         });
}

// Makes the pair of random values for one browser sign-in. If the random source fails for either
// of them, the failure is returned and no half-filled pair gets out.
VornCreditsResult<VornCreditsAccountManager::BrowserSignInSecrets> VornCreditsAccountManager::newBrowserSignInSecrets()
    const {
    auto verifier = VornPKCECrypto::randomBase64URL(32, randomSource_);
    if (!verifier) return tl::unexpected(VornCreditsFailure(verifier.error()));
    // Drawn separately from the verifier because this value travels in the page's address. The
    // verifier must stay out of that address, where only its challenge appears.
    auto state = VornPKCECrypto::randomBase64URL(16, randomSource_);
    if (!state) return tl::unexpected(VornCreditsFailure(state.error()));
    return BrowserSignInSecrets{std::move(*verifier), std::move(*state)};
}

}  // namespace vorn
