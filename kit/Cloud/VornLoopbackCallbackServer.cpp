/*
 * Runs the sign-in's callback port on a libsoup server. Requests come in through onRequest to
 * serve, which answers at once or, for a valid callback, pauses the message and gives the listener
 * a Reply that later writes the page and resumes it. Work that must follow a written page is
 * stored by afterSent and run from onMessageDone. The two message collections hold references, and
 * a shared alive flag lets a Reply outlive the server.
 */
#include "kit/Cloud/VornLoopbackCallbackServer.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <libsoup/soup.h>

#include <string_view>

namespace vorn {
namespace {

constexpr std::string_view callbackCategory = "sign-in loopback";

// Nothing comes back for a malformed escape such as "%zz" or for an escaped NUL, so callers can
// drop the item.
std::optional<std::string> unescaped(std::string_view text) {
    std::unique_ptr<char, decltype(&g_free)> value(
        g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr), &g_free);
    if (!value) return std::nullopt;
    return std::string(value.get());
}

// The query items that have a value; a repeated name keeps its last value.
std::map<std::string, std::string> queryItems(const char* query) {
    // Splitting comes before unescaping, so an encoded "%26" stays inside its value. For example
    // "a=1&b&a=2" gives only a = "2", as b has no "=". A "+" stays a plus.
    std::map<std::string, std::string> items;
    if (!query) return items;
    std::string_view rest(query);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const auto item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        auto name = unescaped(item.substr(0, equals));
        auto value = unescaped(item.substr(equals + 1));
        if (name && value) items[*name] = *value;
    }
    return items;
}

// A missing item and a blank one both come back as empty text, so callers need a single check.
std::string trimmedItem(const std::map<std::string, std::string>& items, const char* name) {
    const auto found = items.find(name);
    return found == items.end() ? std::string() : std::string(UnicodeText::trimmed(found->second));
}

}  // namespace

VornLoopbackCallbackServer::VornLoopbackCallbackServer(std::string expectedState, VornLanguage language,
                                                       Listener listener)
    : expectedState_(std::move(expectedState)),
      listener_(std::move(listener)),
      language_(language),
      server_(static_cast<SoupServer*>(g_object_new(SOUP_TYPE_SERVER, nullptr))) {
    // The null path makes this the handler for every path; serve sorts the paths out itself.
    soup_server_add_handler(server_, nullptr, &VornLoopbackCallbackServer::onRequest, this, nullptr);
    g_signal_connect(server_, "request-finished", G_CALLBACK(&VornLoopbackCallbackServer::onMessageDone), this);
    // Aborted requests end in the same handler as finished ones, so a stored callback also runs
    // when the page could not be delivered.
    g_signal_connect(server_, "request-aborted", G_CALLBACK(&VornLoopbackCallbackServer::onMessageDone), this);
}

tl::expected<std::unique_ptr<VornLoopbackCallbackServer>, VornCreditsError> VornLoopbackCallbackServer::listen(
    std::string expectedState, VornLanguage language, Listener listener) {
    std::unique_ptr<VornLoopbackCallbackServer> server(
        new VornLoopbackCallbackServer(std::move(expectedState), language, std::move(listener)));
    GError* error = nullptr;
    if (!soup_server_listen_local(server->server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        g_clear_error(&error);
        return tl::unexpected(VornCreditsError::of(VornCreditsError::Kind::callbackNotListening));
    }
    // The port was requested as 0, so the number the system chose is read back from the server's
    // own address list, which must be freed here.
    GSList* uris = soup_server_get_uris(server->server_);
    const int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // Returning an error destroys the half-ready server, which closes the port it had opened.
    if (port <= 0) return tl::unexpected(VornCreditsError::of(VornCreditsError::Kind::callbackPortUnknown));
    server->port_ = static_cast<std::uint16_t>(port);
    return server;
}

VornLoopbackCallbackServer::~VornLoopbackCallbackServer() {
    *alive_ = false;
    // Closing the connections aborts the waiting callbacks; nobody is told any more.
    g_signal_handlers_disconnect_by_data(server_, this);
    soup_server_disconnect(server_);
    // The stored callbacks are dropped without running; only the references taken for them are
    // given back.
    for (const auto& [message, then] : awaitingSent_) g_object_unref(message);
    for (auto* message : waitingForPage_) g_object_unref(message);
    g_object_unref(server_);
}

void VornLoopbackCallbackServer::onRequest(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                                           gpointer self) {
    ExceptionBarrier::run(callbackCategory, [&] { static_cast<VornLoopbackCallbackServer*>(self)->serve(message); });
}

void VornLoopbackCallbackServer::onMessageDone(SoupServer*, SoupServerMessage* message, gpointer self) {
    ExceptionBarrier::run(callbackCategory, [&] {
        auto& server = *static_cast<VornLoopbackCallbackServer*>(self);
        // Every request ends here, but only those registered through afterSent have an entry.
        const auto found = server.awaitingSent_.find(message);
        if (found == server.awaitingSent_.end()) return;
        // The callback is moved out and its entry and reference are released first, so nothing of
        // the server is touched once it has started.
        auto then = std::move(found->second);
        server.awaitingSent_.erase(found);
        g_object_unref(message);
        then();
    });
}

void VornLoopbackCallbackServer::serve(SoupServerMessage* message) {
    using Kind = VornSignInPage::Kind;
    GUri* uri = soup_server_message_get_uri(message);
    const std::string_view path = g_uri_get_path(uri);
    // Browsers ask for these on their own and without a state, so they are answered before the
    // state check.
    if (path == "/favicon.ico" || path == "/robots.txt") return answer(message, SOUP_STATUS_NO_CONTENT, nullptr);
    const auto items = queryItems(g_uri_get_query(uri));
    const auto page = [&](Kind kind, const std::string& message = {}) {
        return VornSignInPage::of(kind, language_, message);
    };
    // Only the browser that was sent off with this state may end the wait, even with an error.
    if (trimmedItem(items, "state") != expectedState_) {
        const auto mismatch = page(Kind::stateMismatch);
        // The listener hears nothing of a mismatch, and the wait for the right callback goes on.
        return answer(message, mismatch.status, &mismatch);
    }
    // An empty error value does not count as a refusal and falls through to the code check. The
    // description is shown when there is one, else the error's own value.
    if (const auto error = items.find("error"); error != items.end() && !error->second.empty()) {
        const auto description = items.find("error_description");
        auto shown = description != items.end() ? description->second : error->second;
        const auto declined = page(Kind::declined, shown);
        answer(message, declined.status, &declined);
        // The listener's function and the text are copied into the callback, which runs only after
        // this method has returned.
        return afterSent(message, [onRefusal = listener_.onRefusal, shown = std::move(shown)] { onRefusal(shown); });
    }
    auto code = trimmedItem(items, "code");
    if (code.empty()) {
        const auto missing = page(Kind::missingCode);
        return answer(message, missing.status, &missing);
    }
    // The browser waits for the final page, written after the code's redemption.
    soup_server_message_pause(message);
    // The extra reference keeps the paused message alive until its reply, and membership in the
    // set marks it as still unanswered.
    waitingForPage_.insert(static_cast<SoupServerMessage*>(g_object_ref(message)));
    Reply reply = [this, alive = alive_, message](const VornSignInPage& final, std::function<void()> sent) {
        // The flag must be tested before any member is touched, as the server may be gone. A
        // second call finds nothing to erase and does nothing.
        if (!*alive || waitingForPage_.erase(message) == 0) return;
        answer(message, final.status, &final);
        // Registered before the message resumes, so that its completion finds the callback.
        afterSent(message, std::move(sent));
        soup_server_message_unpause(message);
        g_object_unref(message);
    };
    // The listener may call the reply at once or keep it for later.
    listener_.onCode(std::move(code), std::move(reply));
}

// A null page sends the status alone, as for 204. The connection is closed after each answer.
void VornLoopbackCallbackServer::answer(SoupServerMessage* message, int status, const VornSignInPage* page) {
    soup_server_message_set_status(message, static_cast<guint>(status), nullptr);
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Connection", "close");
    // The body is copied because the page is often a local that is gone by the time libsoup writes
    // it.
    if (page)
        soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY, page->html.data(),
                                         page->html.size());
}

// The reference taken here is given back in onMessageDone, or in the destructor when the message
// has not finished by then.
void VornLoopbackCallbackServer::afterSent(SoupServerMessage* message, std::function<void()> then) {
    g_object_ref(message);
    awaitingSent_.insert_or_assign(message, std::move(then));
}

}  // namespace vorn
