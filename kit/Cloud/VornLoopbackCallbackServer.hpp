#pragma once

#include "kit/Cloud/VornCreditsError.hpp"
#include "kit/Cloud/VornSignInPage.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <glib.h>
#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;

namespace vorn {

// The browser sign-in's loopback port, served on the main loop: every request gets its small
// page at once, apart from a callback that carries exactly the expected state and a code, which
// waits for its final page. Requests are served side by side, so a connection that never sends
// holds up nothing. Main thread only.
class VornLoopbackCallbackServer {
public:
    // Answers a waiting callback with its final page; `sent` runs on the main loop once the page
    // is written or the browser has gone. Nothing happens once the server is gone.
    using Reply = std::function<void(const VornSignInPage& page, std::function<void()> sent)>;

    struct Listener {
        // A callback with the expected state and a code.
        std::function<void(std::string code, Reply reply)> onCode;
        // A callback with the expected state that reports an error, after its page was written.
        std::function<void(std::string message)> onRefusal;
    };

    // Listens on 127.0.0.1 on a port the system picks; its own pages are in `language`.
    static tl::expected<std::unique_ptr<VornLoopbackCallbackServer>, VornCreditsError> listen(std::string expectedState,
                                                                                              VornLanguage language,
                                                                                              Listener listener);
    // Closes the port and every connection; no listener runs afterwards.
    ~VornLoopbackCallbackServer();
    VornLoopbackCallbackServer(const VornLoopbackCallbackServer&) = delete;
    VornLoopbackCallbackServer& operator=(const VornLoopbackCallbackServer&) = delete;

    std::uint16_t port() const { return port_; }

private:
    VornLoopbackCallbackServer(std::string expectedState, VornLanguage language, Listener listener);
    static void onRequest(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query,
                          gpointer self);
    static void onMessageDone(SoupServer* server, SoupServerMessage* message, gpointer self);
    void serve(SoupServerMessage* message);
    void answer(SoupServerMessage* message, int status, const VornSignInPage* page);
    // Runs `then` once `message`'s answer is written or its browser has gone.
    void afterSent(SoupServerMessage* message, std::function<void()> then);

    const std::string expectedState_;
    const Listener listener_;
    const VornLanguage language_;
    SoupServer* server_;
    std::uint16_t port_ = 0;
    // Each holds a reference to its message.
    std::set<SoupServerMessage*> waitingForPage_;
    std::map<SoupServerMessage*, std::function<void()>> awaitingSent_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
