/*
 * Carries a browser sign-in from fresh secrets to a token. begin opens the loopback server, builds
 * the connect address from its port and arms the deadline; the browser's callback then leads to
 * redeem, which trades the code on a worker, answers the tab and passes the result on. Every
 * outcome goes through finish, which defers the caller's callback to a later iteration. Work that
 * can outlive the object checks the shared alive_ flag before touching it.
 */
#include "kit/Cloud/VornBrowserSignIn.hpp"

#include "kit/Cloud/VornPKCECrypto.hpp"
#include "kit/Cloud/VornSignInPage.hpp"
#include "kit/System/BackgroundWork.hpp"

#include <algorithm>

namespace vorn {

using std::chrono::milliseconds;

namespace {

// The browser's page after the code's redemption. Only the gateway's own refusal says the code was
// wrong; a gateway that could not be reached or failed is told as the application tells it.
VornSignInPage redemptionPage(const VornCreditsResult<std::string>& token, VornLanguage language) {
    using Kind = VornSignInPage::Kind;
    if (token) return VornSignInPage::of(Kind::connected, language);
    const auto* refusal = token.error().creditsError();
    // A refusal with status 400 shows the rejected-code page; a 502, or a failure that is no
    // server error, shows the gateway page with its description.
    if (refusal && refusal->kind == VornCreditsError::Kind::serverError && refusal->status < 500)
        return VornSignInPage::of(Kind::rejectedCode, language);
    return VornSignInPage::of(Kind::gatewayFailed, language, token.error().localizedDescription(language));
}

}  // namespace

VornBrowserSignIn::VornBrowserSignIn(std::shared_ptr<VornCreditsAccountManager> manager, VornLanguage language,
                                     Done done)
    : manager_(std::move(manager)), language_(language), done_(std::move(done)) {}

VornBrowserSignIn::~VornBrowserSignIn() {
    *alive_ = false;
    // Stops a redemption still on the worker. Should its answer arrive anyway, the flag cleared
    // above makes it return before it uses the destroyed object.
    redemption_->cancel();
}

std::unique_ptr<VornBrowserSignIn> VornBrowserSignIn::start(std::shared_ptr<VornCreditsAccountManager> manager,
                                                            Request request, Done done) {
    std::unique_ptr<VornBrowserSignIn> signIn(
        new VornBrowserSignIn(std::move(manager), request.language, std::move(done)));
    // begin may fail at once, but finish defers `done`, so the caller holds the returned pointer
    // before it hears of it.
    signIn->begin(request);
    return signIn;
}

void VornBrowserSignIn::begin(const Request& request) {
    auto secrets = manager_->newBrowserSignInSecrets();
    if (!secrets) return finish(tl::unexpected(secrets.error()));
    verifier_ = std::move(secrets->verifier);
    auto server = VornLoopbackCallbackServer::listen(
        secrets->state, language_,
        {[this](std::string code, VornLoopbackCallbackServer::Reply reply) {
             redeem(std::move(code), std::move(reply));
         },
         [this](std::string message) {
             finish(tl::unexpected(VornCreditsFailure(VornCreditsError::signInFailed(message))));
         }});
    if (!server) return finish(tl::unexpected(VornCreditsFailure(server.error())));
    server_ = std::move(*server);
    // Needs the listening server, whose port goes into the address. The page gets just the SHA-256
    // of the verifier; the verifier itself is kept for the redemption, as PKCE requires.
    const auto connectURL = VornCreditsAccountManager::connectPageURL(
        request.portalBase, server_->port(), VornPKCECrypto::sha256Base64URL(verifier_), secrets->state);
    if (!connectURL)
        return finish(
            tl::unexpected(VornCreditsFailure(VornCreditsError::of(VornCreditsError::Kind::invalidGatewayURL))));
    // A timeout of 0.2 s is raised to 1 s, and the default of 180 s becomes 180000 ms.
    deadline_ = scheduler_.after(
        std::chrono::duration_cast<milliseconds>(std::chrono::duration<double>(std::max(request.timeoutSeconds, 1.0))),
        [this] {
            finish(tl::unexpected(VornCreditsFailure(VornCreditsError::of(VornCreditsError::Kind::signInTimedOut))));
        });
    if (request.onConnectURLReady) request.onConnectURLReady(*connectURL);
    if (request.openBrowser) manager_->openInBrowser(*connectURL);
}

void VornBrowserSignIn::redeem(std::string code, VornLoopbackCallbackServer::Reply reply) {
    // One code at a time: a second callback while the first is redeemed cannot be used.
    if (redeeming_ || completion_.active())
        return reply(VornSignInPage::of(VornSignInPage::Kind::rejectedCode, language_), [] {});
    redeeming_ = true;
    // The browser has answered in time, so a slow redemption must not be reported as a timeout.
    deadline_.cancel();
    const auto answer = [this, alive = alive_, reply = std::move(reply)](VornCreditsResult<std::string> token) {
        if (!*alive) return;
        // Written before the outcome moves into the callback.
        const auto page = redemptionPage(token, language_);
        // finish waits for the reply's callback because it leads to the server being dropped, and
        // the tab's page goes out through that server. The sign-in may be gone by then, hence the
        // second check.
        reply(page, [this, alive, token = std::move(token)]() mutable {
            if (*alive) finish(std::move(token));
        });
    };
    // The worker captures copies and the shared manager, not `this`, so the sign-in can be
    // destroyed while the request runs.
    const auto started = BackgroundWork::run<VornCreditsResult<std::string>>(
        [manager = manager_, code = std::move(code), verifier = verifier_, cancellation = redemption_] {
            return manager->redeemConnectCode(code, verifier, cancellation.get());
        },
        answer, redemption_);
    // A worker that could not start takes the same path, so the tab still gets a page and the
    // caller an outcome.
    if (!started) answer(tl::unexpected(VornCreditsFailure(started.error())));
}

void VornBrowserSignIn::finish(VornCreditsResult<std::string> outcome) {
    // The first outcome wins; a later one is dropped while the first waits for its iteration.
    if (completion_.active()) return;
    deadline_.cancel();
    completion_ = scheduler_.after(milliseconds(0), [this, outcome = std::move(outcome)]() mutable {
        // The port is closed before the owner hears the outcome.
        server_.reset();
        // The owner may drop the sign-in from here on.
        auto done = std::move(done_);
        done(std::move(outcome));
    });
}

}  // namespace vorn
