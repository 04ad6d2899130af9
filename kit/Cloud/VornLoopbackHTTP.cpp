/*
 * Waits on a loopback socket for the browser's sign-in callback and writes the pages the browser
 * sees. A single poll loop watches the listener, the cancel descriptor and the accepted
 * connections, reads each up to its request line and then decides whether to answer and keep
 * waiting, fail, or return the code. A successful callback comes back with its connection still
 * open, so the final page can be built with answer and sent with writeAnswerAndClose once the
 * outcome is known.
 */
#include "kit/Cloud/VornLoopbackHTTP.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/System/LoopbackSockets.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <vector>

namespace vorn {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int listenBacklog = 8;
constexpr milliseconds drainTimeout{500};

// The colour goes into the heading's style; title and message come in English and Turkish, and
// answer() picks one of each.
struct PageText {
    int status;
    const char* colour;
    const char* titleEn;
    const char* titleTr;
    const char* messageEn;
    const char* messageTr;
};

// There is no default case, so a compiler can warn about a page added without its text. The
// rejected code leaves the switch and takes the return below it.
PageText textOf(VornLoopbackHTTP::Page page) {
    using P = VornLoopbackHTTP::Page;
    switch (page) {
        case P::invalidRequest:
            return {400,
                    "#ff647c",
                    "Invalid request",
                    "Geçersiz istek",
                    "You can close this tab and try again.",
                    "Bu sekmeyi kapatıp yeniden deneyebilirsiniz."};
        case P::declined:
            // The messages are empty because answer() shows the caller's text for this page
            // instead.
            return {400, "#ff647c", "Connection declined", "Bağlantı reddedildi", "", ""};
        case P::missingCode:
            return {400,
                    "#ffb84d",
                    "Missing authorization code",
                    "Yetkilendirme kodu eksik",
                    "You can close this tab and try connecting again.",
                    "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."};
        case P::stateMismatch:
            return {400,
                    "#ff647c",
                    "Connection verification failed",
                    "Bağlantı doğrulanamadı",
                    "Security state mismatch. Please close this tab and try again.",
                    "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz."};
        case P::connected:
            return {200,
                    "#3ee6a8",
                    "✓ Quillmere Account Connected",
                    "✓ Quillmere Hesabı Bağlandı",
                    "Your shared credits are ready across all Quillmere apps. You can close this browser tab.",
                    "Ortak kredileriniz tüm Quillmere uygulamalarında kullanıma hazır. Bu tarayıcı sekmesini "
                    "kapatabilirsiniz."};
        case P::rejectedCode:
            break;
    }
    return {400,
            "#ff647c",
            "Connection code expired or invalid",
            "Bağlantı kodu geçersiz veya süresi doldu",
            "Please return to your Quillmere app and click Connect again.",
            "Lütfen Quillmere uygulamanıza dönüp yeniden Bağlan düğmesine tıklayın."};
}

// Needed because a declined page shows text taken from the request: "<b>" becomes "&lt;b&gt;" and
// is displayed, not interpreted. Going byte by byte leaves UTF-8 intact, since its multi-byte
// sequences contain no ASCII bytes. Single quotes pass unchanged, so the result suits element
// content, not single-quoted attributes.
std::string escapedHTML(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A malformed escape or an escaped NUL gives nothing, which makes queryItems skip the whole item.
std::optional<std::string> unescaped(std::string_view text) {
    std::unique_ptr<char, decltype(&g_free)> value(
        g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr), &g_free);
    if (!value) return std::nullopt;
    return std::string(value.get());
}

// The query items that have a value; a repeated name keeps its last value.
std::map<std::string, std::string> queryItems(const char* query) {
    // Items are cut at "&" and at the first "=" while still encoded, so "code=a%3Db" gives code =
    // "a=b". An item without "=" is skipped, and a null query gives an empty map.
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

// Absent and blank items look alike to the caller: both are empty.
std::string trimmedItem(const std::map<std::string, std::string>& items, const char* name) {
    const auto found = items.find(name);
    return found == items.end() ? std::string() : std::string(UnicodeText::trimmed(found->second));
}

// One browser connection, read without blocking until its request line is in.
struct Connection {
    int fd;
    std::string received;
    // Set once when the connection is accepted; bytes trickling in do not extend it.
    SteadyClock::time_point deadline;
};

// What one request asks for: keep waiting, end with the callback, or end with an error.
struct Outcome {
    // Both members empty means keep waiting; at most one of them is ever set.
    std::optional<VornLoopbackCallbackHit> hit;
    std::optional<VornCreditsError> error;
};

// Owns the accepted connections until each one is answered, closed or returned. The listener,
// state and cancel signal are only referenced, so they must outlive the loop.
class AcceptLoop {
public:
    AcceptLoop(const LoopbackListeningSocket& listener, const std::string& expectedState,
               VornLoopbackCancelSignal& cancelSignal)
        : listener_(listener), expectedState_(expectedState), cancel_(cancelSignal) {}
    // Whatever ends the wait, connections still being read are closed unanswered. The returned
    // callback's descriptor has already left the list, so it stays open.
    ~AcceptLoop() {
        for (const auto& connection : connections_) ::close(connection.fd);
    }

    tl::expected<VornLoopbackCallbackHit, VornCreditsError> run(double timeoutSeconds) {
        // The wait lasts at least one second: a time-out of 0.2 is raised to 1.0 and becomes 1000
        // ms.
        const auto deadline = SteadyClock::now() + std::chrono::duration_cast<milliseconds>(
                                                       std::chrono::duration<double>(std::max(timeoutSeconds, 1.0)));
        if (cancel_.isCancelled()) return cancelled();
        for (;;) {
            const auto now = SteadyClock::now();
            if (now >= deadline) return tl::unexpected(VornCreditsError::of(VornCreditsError::Kind::signInTimedOut));
            // Must come before the poll list is built, because the list's positions are used as
            // indexes into connections_ further down.
            closeExpired(now);
            // The listener is entry 0, the cancel descriptor entry 1 when there is one, and the
            // connections follow in their own order. So firstConnection is 2 with a cancel
            // descriptor and 1 without.
            std::vector<pollfd> fds{{listener_.fd(), POLLIN, 0}};
            const int pipe = cancel_.readFD();
            if (pipe != -1) fds.push_back({pipe, POLLIN, 0});
            const std::size_t firstConnection = fds.size();
            auto wakeAt = deadline;
            for (const auto& connection : connections_) {
                fds.push_back({connection.fd, POLLIN, 0});
                // The poll ends at the earliest deadline, so a silent connection is closed on time
                // even when nothing else happens.
                wakeAt = std::min(wakeAt, connection.deadline);
            }
            // When no connection is due before the overall deadline, the wait is at least 100 ms,
            // which avoids a tight loop near the end but may overrun that deadline slightly. An
            // earlier connection deadline may give 0.
            const int timeout =
                std::max(LoopbackSockets::pollTimeout(wakeAt, milliseconds(60000)), wakeAt == deadline ? 100 : 0);
            if (::poll(fds.data(), fds.size(), timeout) < 0) {
                // An interrupted poll starts the round again, which also works out the remaining
                // time afresh.
                if (errno == EINTR) continue;
                return failed(fmt::format("Loopback poll error ({}).", errno));
            }
            // Cancelling wins over a callback that became readable in the same round. Entry 1 is
            // looked at only when it really is the cancel descriptor.
            if (cancel_.isCancelled() || (pipe != -1 && fds[1].revents != 0)) return cancelled();
            // Runs backwards because readFrom may erase its connection, which shifts only the
            // later ones. With firstConnection 2 and five entries, i takes 4, 3 and 2, for
            // connections 2, 1 and 0.
            for (std::size_t i = fds.size(); i-- > firstConnection;) {
                if (fds[i].revents == 0) continue;
                auto outcome = readFrom(i - firstConnection);
                if (outcome.hit) return std::move(*outcome.hit);
                if (outcome.error) return tl::unexpected(std::move(*outcome.error));
            }
            // One connection is taken per round; further ones keep the listener readable, so the
            // next poll returns at once. Its data is read from the next round on.
            if (fds[0].revents & POLLIN) {
                if (auto failure = acceptOne()) return tl::unexpected(std::move(*failure));
            }
            // Catches a cancellation that came while requests were being handled, without another
            // poll.
            if (cancel_.isCancelled()) return cancelled();
        }
    }

private:
    static tl::unexpected<VornCreditsError> cancelled() {
        return tl::unexpected(VornCreditsError::of(VornCreditsError::Kind::signInCancelled));
    }
    static tl::unexpected<VornCreditsError> failed(std::string message) {
        return tl::unexpected(VornCreditsError::signInFailed(std::move(message)));
    }

    // A connection that did not send its request line in time is closed without an answer, and the
    // sign-in goes on waiting.
    void closeExpired(SteadyClock::time_point now) {
        std::erase_if(connections_, [now](const Connection& connection) {
            if (connection.deadline > now) return false;
            ::close(connection.fd);
            return true;
        });
    }

    std::optional<VornCreditsError> acceptOne() {
        const auto accepted = listener_.accept(true);
        if (accepted) {
            connections_.push_back({*accepted, {}, SteadyClock::now() + VornLoopbackHTTP::connectionReadDeadline});
            return std::nullopt;
        }
        // The browser may withdraw a connection between the poll and the accept, so finding none
        // is no failure. Other accept errors end the sign-in.
        if (accepted.error().kind == LoopbackListeningSocket::AcceptError::Kind::nonePending) return std::nullopt;
        return VornCreditsError::signInFailed(fmt::format("Loopback accept error ({}).", accepted.error().code));
    }

    // Takes one read from a readable connection. Until the request line is complete the connection
    // stays in the list; after that it is removed and either closed or passed to handle().
    Outcome readFrom(std::size_t index) {
        auto& connection = connections_[index];
        char buffer[VornLoopbackHTTP::requestReadLimit];
        // Never zero: a connection that reaches the limit is removed below, so each one still
        // listed has room left.
        const auto room = VornLoopbackHTTP::requestReadLimit - connection.received.size();
        const ssize_t n = ::recv(connection.fd, buffer, room, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return {};
        if (n > 0) connection.received.append(buffer, static_cast<std::size_t>(n));
        // A closed or broken connection and a full buffer both end the reading; what has arrived
        // is still tried as a request.
        const bool ended = n <= 0 || connection.received.size() >= VornLoopbackHTTP::requestReadLimit;
        // Only the first line matters, so the headers and any body are not waited for.
        if (!ended && connection.received.find("\r\n") == std::string::npos) return {};
        // Copied because erasing the entry invalidates the reference. From here on the descriptor
        // is no longer closed by the destructor.
        const Connection done = connection;
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
        const auto target = VornLoopbackHTTP::requestTarget(done.received);
        if (!target) {
            ::close(done.fd);
            return {};
        }
        return handle(done.fd, *target);
    }

    // Takes over the descriptor: each path either answers and closes it or passes it on in the
    // hit.
    Outcome handle(int fd, const std::string& target) {
        // Answers go out with blocking writes, bounded by the send time-out.
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        LoopbackSockets::setTimeouts(fd, VornLoopbackHTTP::connectionReadDeadline);
        const auto reply = [this, fd](VornLoopbackHTTP::Page page, const std::string& message = {}) {
            VornLoopbackHTTP::writeAnswerAndClose(fd, VornLoopbackHTTP::answer(page, language_, message));
        };
        GUri* uri = g_uri_parse(("http://127.0.0.1" + target).c_str(), G_URI_FLAGS_ENCODED, nullptr);
        if (!uri) {
            reply(VornLoopbackHTTP::Page::invalidRequest);
            return {};
        }
        const std::string path = g_uri_get_path(uri);
        const auto items = queryItems(g_uri_get_query(uri));
        g_uri_unref(uri);
        // Asked for by browsers themselves and without a state, so these must not reach the state
        // check.
        if (path == "/favicon.ico" || path == "/robots.txt") {
            VornLoopbackHTTP::writeAnswerAndClose(fd, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
            return {};
        }
        // Only the browser that was sent off with this state may end the wait, even with an error.
        if (trimmedItem(items, "state") != expectedState_) {
            // The wait goes on, so a stray or outdated callback cannot end the sign-in.
            reply(VornLoopbackHTTP::Page::stateMismatch);
            return {};
        }
        // An empty error value is not a refusal and falls through to the code check.
        if (const auto error = items.find("error"); error != items.end() && !error->second.empty()) {
            const auto description = items.find("error_description");
            const auto message = description != items.end() ? description->second : error->second;
            reply(VornLoopbackHTTP::Page::declined, message);
            // Unlike the other error pages, this one ends the wait, and the error carries the same
            // text the browser was shown.
            return {std::nullopt, VornCreditsError::signInFailed(message)};
        }
        auto code = trimmedItem(items, "code");
        if (code.empty()) {
            // A callback without a code leaves the wait running, so a later complete one can still
            // succeed.
            reply(VornLoopbackHTTP::Page::missingCode);
            return {};
        }
        // The connection stays open for the final page, written after the code's redemption.
        return {VornLoopbackCallbackHit{std::move(code), fd}, std::nullopt};
    }

    const LoopbackListeningSocket& listener_;
    const std::string& expectedState_;
    VornLoopbackCancelSignal& cancel_;
    const VornLanguage language_ = VornLanguage::current();
    std::vector<Connection> connections_;
};

}  // namespace

// Port 0 lets the system choose a free port. On failure the stage that went wrong selects the
// message, and a failure to read the assigned address takes the last return.
tl::expected<LoopbackListeningSocket, VornCreditsError> VornLoopbackHTTP::bindEphemeralLoopback() {
    auto listening = LoopbackListeningSocket::open(0, listenBacklog);
    if (listening) return std::move(*listening);
    using Stage = LoopbackListeningSocket::OpenError::Stage;
    switch (listening.error().stage) {
        case Stage::socket:
            return tl::unexpected(VornCreditsError::signInFailed(
                vornText("Could not open local loopback socket.", "Yerel bağlantı soketi açılamadı.")));
        case Stage::bind:
            return tl::unexpected(VornCreditsError::signInFailed(
                vornText("Could not bind loopback callback port.", "Yerel geri çağrı portu bağlanamadı.")));
        case Stage::listen:
            return tl::unexpected(VornCreditsError::signInFailed(
                vornText("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.")));
        case Stage::address:
            break;
    }
    return tl::unexpected(VornCreditsError::signInFailed(
        vornText("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.")));
}

// Blocks the calling thread until a callback, a refusal, a failure, the time-out or a
// cancellation. On success the caller takes over the open descriptor in the hit and has to answer
// and close it.
tl::expected<VornLoopbackCallbackHit, VornCreditsError> VornLoopbackHTTP::blockingAcceptLoop(
    const LoopbackListeningSocket& listener, const std::string& expectedState, double timeoutSeconds,
    VornLoopbackCancelSignal& cancelSignal) {
    return AcceptLoop(listener, expectedState, cancelSignal).run(timeoutSeconds);
}

// Returns the second blank-separated piece of the first line: "GET /cb?code=x HTTP/1.1" gives
// "/cb?code=x". The method and version are not checked.
std::optional<std::string> VornLoopbackHTTP::requestTarget(std::string_view received) {
    // Applies to everything received, including any headers that came with the first line.
    if (!UnicodeText::isValidUtf8(received)) return std::nullopt;
    // Without a line end the whole text counts as the line, as happens when the browser closed
    // early or the limit was reached.
    const auto lineEnd = received.find("\r\n");
    const auto line = received.substr(0, lineEnd);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto blank = line.find(' ', start);
        const auto piece = line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        // Empty pieces are dropped, so several blanks in a row act as one.
        if (!piece.empty()) pieces.push_back(piece);
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (pieces.size() < 2) return std::nullopt;
    return std::string(pieces[1]);
}

// Builds the whole response, headers included, as a single string. Title and message are both
// escaped before they enter the page, and `message` is used for the declined page only.
std::string VornLoopbackHTTP::answer(Page page, VornLanguage language, const std::string& message) {
    const auto text = textOf(page);
    const auto title = escapedHTML(vornText(text.titleEn, text.titleTr, language));
    const auto shown =
        escapedHTML(page == Page::declined ? message : vornText(text.messageEn, text.messageTr, language));
    // {0} is the title, used for both the tab and the heading, {1} the heading's colour and {2}
    // the message.
    const auto html = fmt::format(
        "<!doctype html>\n"
        "<html lang=\"en\">\n"
        "<head><meta charset=\"utf-8\"><title>{0}</title></head>\n"
        "<body style=\"font-family:system-ui,sans-serif;background:#0d0e1a;color:#f8fafc;padding:48px;"
        "text-align:center;line-height:1.5\">\n"
        "<div style=\"max-width:460px;margin:0 auto;padding:28px;border-radius:16px;"
        "background:rgba(255,255,255,0.06);border:1px solid rgba(255,255,255,0.14)\">\n"
        "<h2 style=\"color:{1};margin:0 0 12px 0\">{0}</h2>\n"
        "<p style=\"color:rgba(255,255,255,0.78);margin:0\">{2}</p>\n"
        "</div>\n"
        "</body>\n"
        "</html>",
        title, text.colour, shown);
    // The length must be in bytes, which size() gives: the "✓" in a title counts as three. The
    // page table holds only 200 and 400, so two reason phrases are enough.
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        text.status, text.status == 200 ? "OK" : "Bad Request", html.size(), html);
}

// The answer goes out in full before the connection is wound down; the descriptor must not be used
// afterwards.
void VornLoopbackHTTP::writeAnswerAndClose(int clientFD, const std::string& answer) {
    LoopbackSockets::writeAll(clientFD, answer);
    LoopbackSockets::finishConnection(clientFD, drainTimeout);
}

}  // namespace vorn
