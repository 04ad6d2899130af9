#pragma once

#include "kit/Cloud/VornCreditsError.hpp"
#include "kit/Cloud/VornLoopbackCallbackHit.hpp"
#include "kit/Cloud/VornLoopbackCancelSignal.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/LoopbackListeningSocket.hpp"

#include <tl/expected.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The browser sign-in's side of the loopback redirect: a listening socket on 127.0.0.1, the wait
// for the browser's callback, and the small pages that answer each request.
struct VornLoopbackHTTP {
    static constexpr std::size_t requestReadLimit = 8192;
    // How long one connection may take to send its request line before it is closed, so that a
    // connection that never sends cannot hold up the real callback.
    static constexpr std::chrono::seconds connectionReadDeadline{5};

    enum class Page { invalidRequest, declined, missingCode, stateMismatch, connected, rejectedCode };

    // Listens on 127.0.0.1 on a port the system picks.
    static tl::expected<LoopbackListeningSocket, VornCreditsError> bindEphemeralLoopback();

    // Blocks its thread until a callback carries a code and exactly the `expectedState`, the time
    // runs out (at least 1 s) or the signal is cancelled. Every other request is answered and the
    // wait goes on, apart from a callback with the right state that reports an error. Connections
    // are read side by side, each within its own deadline. The listening socket stays open.
    static tl::expected<VornLoopbackCallbackHit, VornCreditsError> blockingAcceptLoop(
        const LoopbackListeningSocket& listener, const std::string& expectedState, double timeoutSeconds,
        VornLoopbackCancelSignal& cancelSignal);

    // The second blank-separated piece of the request's first line (its target); nothing when the
    // bytes are not UTF-8, the line has not ended within the bytes, or there is no such piece.
    static std::optional<std::string> requestTarget(std::string_view received);

    // A whole HTTP/1.1 answer with the page in `language`; `message` replaces the page's own
    // message where the page shows outside text (the declined page).
    static std::string answer(Page page, VornLanguage language, const std::string& message = {});
    // Writes the answer (never raising SIGPIPE) and closes the connection after the browser has
    // read it.
    static void writeAnswerAndClose(int clientFD, const std::string& answer);
};

}  // namespace vorn
