#pragma once

#include "kit/Cloud/VornAppBudgetStatus.hpp"
#include "kit/Cloud/VornCreditAccountProfile.hpp"
#include "kit/Cloud/VornCreditsAccountFile.hpp"
#include "kit/Cloud/VornCreditsFailure.hpp"
#include "kit/Cloud/VornDevicePollResult.hpp"
#include "kit/Cloud/VornDeviceSignInStart.hpp"
#include "kit/Cloud/VornGatewayAIModelsResponse.hpp"
#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Cloud/VornPKCECrypto.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/Cancellation.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/VornDefaultBrowser.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class VornAppLogger;

// The kit's account object for the maker's credits gateway: where the token lies, which gateway
// to talk to and how the calling app names itself. It keeps nothing in memory: every operation
// reads the shared account file and resolves the gateway afresh, so a token another app saved
// counts at the next call. Safe from any thread; the file operations run one at a time.
//
// The gateway calls block their thread until the answer is in: callers run them on a worker.
// Raising the optional flag aborts the transfer, which then fails as cancelled. Nothing is retried.
// A call that fails in transfer or in decoding logs the library's own words, and one the gateway answers with an
// error status logs the status and a plain-text excerpt of the answer; its failure's text leaves both out.
class VornCreditsAccountManager {
public:
    static constexpr std::string_view defaultGatewayURL = VornGatewayAddress::defaultGatewayURL;
    static constexpr std::string_view defaultPortalURL = VornGatewayAddress::defaultPortalURL;
    static constexpr std::string_view gatewayURLDefaultsKey = VornGatewayAddress::userDefaultsKey;
    static constexpr std::string_view tokenKeyPrefix = "account-token ";

    struct Options {
        // Without a folder: the environment's account folder, else the maker's support folder.
        std::optional<std::filesystem::path> accountDirectory{};
        std::optional<std::filesystem::path> legacyDirectory{};
        std::optional<std::string> gatewayURLOverride{};
        VornAppLogger* logger = nullptr;
        // Where the browser sign-in's connect page is opened; called on the main loop.
        VornDefaultBrowser::Opener openBrowser = VornDefaultBrowser::opener();
        VornPKCECrypto::RandomSource randomSource = fillSecureRandom;
    };

    // A browser sign-in's secrets, base64url: the PKCE verifier (32 random bytes) and the state (16).
    struct BrowserSignInSecrets {
        std::string verifier;
        std::string state;
    };

    explicit VornCreditsAccountManager(Options options);
    VornCreditsAccountManager(const VornCreditsAccountManager&) = delete;
    VornCreditsAccountManager& operator=(const VornCreditsAccountManager&) = delete;

    const VornCreditsAccountFile::Locations& accountFiles() const { return accountFile_.locations(); }
    const std::optional<std::string>& gatewayURLOverride() const { return gatewayURLOverride_; }

    // The bearer token saved for the gateway resolved now, trimmed; nothing when blank or absent.
    std::optional<std::string> savedToken() const;
    // Saves the trimmed token for the gateway resolved now; a blank token writes nothing.
    void saveToken(const std::string& token);
    // Removes the token of the gateway resolved now.
    void clearLocalToken();

    // The override, $QUILLMERE_API_URL or the user default, first not blank, trimmed and without
    // outer slashes; else the built-in gateway.
    static std::string resolvedGatewayURL(const std::optional<std::string>& override);
    // "<app name>/<short version> Linux", the value of the X-Quill-App header.
    static std::string currentAppHeader();
    // The portal's credits and usage pages for a portal base address, by language.
    static std::optional<std::string> topUpURL(std::string_view portalBase, VornLanguage language);
    static std::optional<std::string> budgetsURL(std::string_view portalBase, VornLanguage language);

    // Device sign-in: the start, then one poll per call (the caller owns the schedule). An
    // approved poll has saved the token when it returns.
    VornCreditsResult<VornDeviceSignInStart> startDeviceSignIn(const std::string& clientName,
                                                               const Cancellation* cancellation = nullptr);
    VornCreditsResult<VornDevicePollResult> pollDeviceSignIn(const std::string& deviceCode,
                                                             const Cancellation* cancellation = nullptr);
    // Exchanges a browser sign-in's code and verifier for the token, and saves it.
    VornCreditsResult<std::string> redeemConnectCode(const std::string& code, const std::string& codeVerifier,
                                                     const Cancellation* cancellation = nullptr);
    // The authenticated calls take `tokenOverride` unchanged (even empty), else the saved token.
    VornCreditsResult<VornCreditAccountProfile> fetchProfile(const std::optional<std::string>& tokenOverride,
                                                             const Cancellation* cancellation = nullptr);
    // A cap that is absent or not above 0 is sent as "no cap"; without a threshold the key is left
    // out. A 2xx answer never fails: the saved budget, when the answer carries one.
    VornCreditsResult<std::optional<VornAppBudgetStatus>> saveAppBudget(
        const std::string& app, std::optional<double> dailyLimitCredits, std::optional<double> monthlyLimitCredits,
        std::optional<double> lowBalanceThresholdCredits, const std::optional<std::string>& tokenOverride,
        const Cancellation* cancellation = nullptr);
    VornCreditsResult<void> deleteAppBudget(const std::string& app, const std::optional<std::string>& tokenOverride,
                                            const Cancellation* cancellation = nullptr);
    VornCreditsResult<VornGatewayAIModelsResponse> fetchAvailableAIProviders(
        const std::optional<std::string>& tokenOverride, const Cancellation* cancellation = nullptr);
    // Fresh secrets for a browser sign-in (`VornBrowserSignIn`), from the manager's random source.
    VornCreditsResult<BrowserSignInSecrets> newBrowserSignInSecrets() const;
    // Opens the portal's connect page with the manager's opener; main thread.
    void openInBrowser(const std::string& url) const { openBrowser_(url); }
    // The portal's connect page for a loopback port and the PKCE values; nothing when the portal
    // base does not make a URL.
    static std::optional<std::string> connectPageURL(std::string_view portalBase, std::uint16_t port,
                                                     const std::string& codeChallenge, const std::string& state);
    // Tells the gateway (whatever it answers) and then always removes the local token.
    void signOut();

private:
    struct Call {
        const char* method;
        std::string path;
        bool authenticated;
        std::optional<nlohmann::json> body;
        std::chrono::seconds timeout;
    };

    std::string tokenKey() const;
    // The failure of `call` as it is, its library's words logged once on the way.
    VornCreditsFailure logged(const Call& call, VornCreditsFailure failure) const;
    VornCreditsResult<std::string> tokenFor(const std::optional<std::string>& tokenOverride) const;
    // The request of a call, or why it cannot be made; `token` for authenticated calls.
    VornCreditsResult<HttpRequest> request(const Call& call, const std::optional<std::string>& token) const;
    VornCreditsResult<HttpResponse> send(const Call& call, const std::optional<std::string>& token,
                                         const Cancellation* cancellation) const;
    // An authenticated call whose answer is read: 401 and other statuses outside 2xx fail.
    VornCreditsResult<HttpResponse> sendAuthenticated(const Call& call, const std::optional<std::string>& tokenOverride,
                                                      const Cancellation* cancellation) const;

    VornCreditsAccountFile accountFile_;
    VornAppLogger* const logger_;
    const std::optional<std::string> gatewayURLOverride_;
    const VornDefaultBrowser::Opener openBrowser_;
    const VornPKCECrypto::RandomSource randomSource_;
};

}  // namespace vorn
