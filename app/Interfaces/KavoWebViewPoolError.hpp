#pragma once

#include <cmath>
#include <string>

namespace vorn {

// A failure of script evaluation or a screenshot. The pool's own errors use the domain
// "KavoWebViewPool" with codes 404, 409 and 504; engine and file errors keep their own domain.
struct KavoWebViewPoolError {
    static constexpr const char* poolDomain = "KavoWebViewPool";
    static constexpr int notResidentCode = 404;
    static constexpr int noRenderedFrameCode = 409;
    static constexpr int timedOutCode = 504;

    std::string domain;
    int code = 0;
    std::string message;

    static KavoWebViewPoolError notResident() {
        return {poolDomain, notResidentCode, "Service WebView is sleeping or not loaded."};
    }
    static KavoWebViewPoolError noRenderedFrame() {
        return {poolDomain, noRenderedFrameCode,
                "WebView has no rendered frame yet. Select this service tab once before capturing "
                "a screenshot."};
    }
    static KavoWebViewPoolError scriptTimedOut(double timeoutSeconds) {
        return {poolDomain, timedOutCode,
                "Service WebView did not respond within " + wholeSeconds(timeoutSeconds) +
                    "s (it may still be loading or waiting for a Linux keyring prompt)."};
    }
    // A time-out while the main window takes no requests: a page that asked for a dialog then waits for the
    // unlock, the dialog showing only once the owner unlocks.
    static KavoWebViewPoolError timedOutUnderTheLock(double timeoutSeconds) {
        return {poolDomain, timedOutCode,
                "Service WebView did not respond within " + wholeSeconds(timeoutSeconds) +
                    "s while VornKavo is locked: a page that asked for a dialog waits for the unlock, when the "
                    "dialog shows (else it may still be loading)."};
    }
    static KavoWebViewPoolError screenshotTimedOut(double timeoutSeconds) {
        return {poolDomain, timedOutCode,
                "Screenshot timed out after " + wholeSeconds(timeoutSeconds) +
                    "s (service may be loading or waiting for a Linux keyring prompt)."};
    }

    bool timedOut() const { return domain == poolDomain && code == timedOutCode; }

    bool operator==(const KavoWebViewPoolError&) const = default;

private:
    // The time-out with its fraction dropped; integer formatting never depends on the locale.
    static std::string wholeSeconds(double seconds) {
        return std::to_string(static_cast<long long>(std::trunc(seconds)));
    }
};

}  // namespace vorn
