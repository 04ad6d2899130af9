#pragma once

#include "kit/Cloud/VornCreditsAccountManager.hpp"
#include "kit/Cloud/VornCreditsFailure.hpp"
#include "kit/Cloud/VornLoopbackCallbackServer.hpp"
#include "kit/System/Cancellation.hpp"
#include "kit/System/GLibScheduler.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vorn {

// One browser sign-in with PKCE and a loopback redirect, on the main loop: it listens on
// 127.0.0.1, opens the portal's connect page and waits for the browser's callback with no
// thread of its own. Only the code's redemption (which saves the token) runs on a worker; the
// browser's tab is then answered in the language the sign-in was started in. Main thread only.
class VornBrowserSignIn {
public:
    struct Request {
        std::string portalBase;
        // The language of the pages the browser's tab shows.
        VornLanguage language;
        double timeoutSeconds = 180;
        bool openBrowser = true;
        // Told the connect page's address before the browser opens.
        std::function<void(const std::string& connectURL)> onConnectURLReady{};
    };
    using Done = std::function<void(VornCreditsResult<std::string> token)>;

    // Starts at once. `done` runs once, on a later main-loop iteration, with the token or why
    // there is none: no secure random bytes, a portal base that makes no URL, a port that cannot
    // be opened, the browser's refusal, a rejected code, or no callback in time (at least 1 s).
    // Destroying the sign-in first ends it without a word: the port closes, a redemption in
    // flight is aborted, and `done` never runs.
    static std::unique_ptr<VornBrowserSignIn> start(std::shared_ptr<VornCreditsAccountManager> manager, Request request,
                                                    Done done);
    ~VornBrowserSignIn();
    VornBrowserSignIn(const VornBrowserSignIn&) = delete;
    VornBrowserSignIn& operator=(const VornBrowserSignIn&) = delete;

private:
    VornBrowserSignIn(std::shared_ptr<VornCreditsAccountManager> manager, VornLanguage language, Done done);
    void begin(const Request& request);
    void redeem(std::string code, VornLoopbackCallbackServer::Reply reply);
    // Stops listening for more and hands the outcome to `done` on the next iteration, so that no
    // caller's frame is still inside the server when the owner drops the sign-in.
    void finish(VornCreditsResult<std::string> outcome);

    const std::shared_ptr<VornCreditsAccountManager> manager_;
    const VornLanguage language_;
    Done done_;
    std::string verifier_;
    std::unique_ptr<VornLoopbackCallbackServer> server_;
    GLibScheduler scheduler_;
    TimerHandle deadline_;
    TimerHandle completion_;
    bool redeeming_ = false;
    const std::shared_ptr<Cancellation> redemption_ = std::make_shared<Cancellation>();
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
