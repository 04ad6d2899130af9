/*
 * Runs one blocking HTTP request on a fresh libcurl handle. Both public calls build a Transfer on
 * the stack and pass it to exchange, which sets the options, drives the transfer and turns the
 * outcome into a response or a typed error. During the transfer libcurl calls back with header
 * lines, body pieces and progress, and these callbacks share the Transfer through their user
 * pointer. The flags they leave there explain afterwards why a transfer stopped, which the libcurl
 * code alone cannot tell.
 */
#include "kit/System/HttpExchange.hpp"

#include "kit/System/CurlSupport.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

// Changes A to Z alone, whatever the locale: 'A' is 65 and becomes 97, 'a'. Bytes above 127 pass
// through.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// Returns a view into the caller's text. For " text/html\r\n" the first kept index is 1 and the
// last is 9, giving 9 characters; all-blank text returns early, before npos could enter that sum.
std::string_view trimmedHeaderText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The state of one exchange. It refers to the caller's request and sink without copying them, so
// both must outlive the call, and it must itself outlive the easy handle that holds its address.
struct Transfer {
    explicit Transfer(const HttpRequest& request) : request(request) {}

    const HttpRequest& request;
    const HttpExchange::BodySink* sink = nullptr;  // none: the body is collected
    const Cancellation* cancellation = nullptr;
    CURL* easy = nullptr;
    HttpResponse response;
    std::size_t received = 0;
    bool tooLarge = false;
    bool stoppedBySink = false;

    bool stopAsked() const { return cancellation && cancellation->isCancelled(); }
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    // libcurl passes one header line per call, without a terminating null, so the length has to
    // come from size * count.
    const std::string_view line(data, size * count);
    // A new status line starts a new head (after a redirect or an interim answer).
    if (line.starts_with("HTTP/")) {
        transfer.response.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.response.headers[lowerAscii(trimmedHeaderText(line.substr(0, colon)))] =
            std::string(trimmedHeaderText(line.substr(colon + 1)));
    }
    return size * count;
}

std::size_t onBodyPiece(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // Compares with the room left, which cannot underflow or overflow as adding to `received`
    // could. With a limit of 100 and 90 received, a piece of 10 passes and one of 11 is refused.
    // Returning less than the length makes libcurl stop with CURLE_WRITE_ERROR.
    if (length > transfer.request.maxBodyBytes - std::min(transfer.received, transfer.request.maxBodyBytes)) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.received += length;
    if (!transfer.sink) {
        transfer.response.body.append(data, length);
        return length;
    }
    // The sink needs the status with its first piece, before exchange reads it at the end. Zero
    // means it has not been fetched yet.
    if (transfer.response.status == 0)
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    if (!(*transfer.sink)(std::string_view(data, length), transfer.response)) {
        transfer.stoppedBySink = true;
        return 0;
    }
    return length;
}

// A non-zero result makes libcurl abort. This is what stops a cancelled transfer when there is no
// descriptor to wait on.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopAsked() ? 1 : 0;
}

// The desktop's proxy for a remote address (GNOME settings or libproxy through GIO); without one,
// libcurl still honours http_proxy, https_proxy and no_proxy from the environment.
void chooseProxy(CURL* easy, const std::string& url) {
    if (HttpExchange::isLoopbackURL(url)) {
        // The "*" turns off every proxy for this handle, including one named in the environment.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        return;
    }
    gchar** proxies = g_proxy_resolver_lookup(g_proxy_resolver_get_default(), url.c_str(), nullptr, nullptr);
    if (proxies && proxies[0] && std::strcmp(proxies[0], "direct://") != 0) {
        std::string proxy = proxies[0];
        // GIO's generic SOCKS form; libcurl names the version.
        if (proxy.starts_with("socks://")) proxy = "socks5h://" + proxy.substr(8);
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    }
    g_strfreev(proxies);
}

VornTransportError transportError(CURLcode code, const Transfer& transfer, const char* message) {
    using Kind = VornTransportError::Kind;
    std::string detail = message[0] ? message : curl_easy_strerror(code);
    // The flags come before the code: an oversized body ends as a plain write error and a
    // cancellation as a callback abort, and the switch would report both as `failed`.
    if (transfer.tooLarge) return {Kind::responseTooLarge, std::move(detail)};
    if (transfer.stopAsked()) return {Kind::cancelled, std::move(detail)};
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {Kind::timedOut, std::move(detail)};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {Kind::cannotFindHost, std::move(detail)};
        case CURLE_COULDNT_CONNECT:
            return {Kind::cannotConnect, std::move(detail)};
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
            return {Kind::noHTTPAnswer, std::move(detail)};
        case CURLE_UNSUPPORTED_PROTOCOL:
            // For a web address this is a peer that answered in no HTTP version libcurl speaks.
            if (HttpExchange::isWebURL(transfer.request.url)) return {Kind::noHTTPAnswer, std::move(detail)};
            return {Kind::failed, std::move(detail)};
        default:
            return {Kind::failed, std::move(detail)};
    }
}

// curl_easy_perform, except that a raised cancellation wakes the wait at once rather than at the
// next progress call, which a silent peer delays by up to a second.
CURLcode performUntilCancelled(Transfer& transfer) {
    const int wake = transfer.cancellation ? transfer.cancellation->pollDescriptor() : -1;
    // Without a descriptor the blocking call suffices, and onProgress notices the cancellation.
    if (wake < 0) return curl_easy_perform(transfer.easy);
    const CurlSupport::Multi multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), transfer.easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    // Stands until libcurl reports a result, so leaving the loop through cancellation or a multi
    // error is never taken for success.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running && !transfer.stopAsked()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (!running) {
            int left = 0;
            // The transfer's own result arrives as a message; curl_multi_perform reports only on
            // the multi handle.
            while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left))
                if (message->msg == CURLMSG_DONE) code = message->data.result;
            break;
        }
        // Waits on libcurl's sockets and the cancellation descriptor together, for at most 1000
        // ms. The loop condition then checks for the cancellation.
        curl_waitfd cancelled{wake, CURL_WAIT_POLLIN, 0};
        if (curl_multi_poll(multi.get(), &cancelled, 1, 1000, nullptr) != CURLM_OK) break;
    }
    // The easy handle must leave the multi handle before either is cleaned up; exchange still
    // reads the status from it.
    curl_multi_remove_handle(multi.get(), transfer.easy);
    return code;
}

tl::expected<HttpResponse, VornTransportError> exchange(Transfer& transfer) {
    using Kind = VornTransportError::Kind;
    // A cancellation already raised ends here, before any connection is opened.
    if (transfer.stopAsked()) return tl::unexpected(VornTransportError{Kind::cancelled, "cancelled"});
    if (!CurlSupport::ensureGlobalInit()) return tl::unexpected(VornTransportError{Kind::failed, "libcurl"});
    CurlSupport::Easy easy(curl_easy_init());
    if (!easy) return tl::unexpected(VornTransportError{Kind::failed, "libcurl"});
    CURL* c = easy.get();
    transfer.easy = c;
    const HttpRequest& request = transfer.request;
    char message[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which would affect the whole process while
    // this runs on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    // Covers the whole exchange from connecting to the last body byte, so a long stream needs a
    // matching value.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    chooseProxy(c, request.url);
    if (request.followRedirects) {
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    // A GET with a body takes the other branch, where it is set up as a POST and then given back
    // its method name.
    if (request.method == "GET" && !request.body) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        const std::string& body = request.body ? *request.body : std::string();
        // The size must be set before the copy; otherwise libcurl would measure the body with
        // strlen and cut it at a null byte. The copy is needed because `body` ends with this
        // block, before the transfer starts.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.c_str());
        if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_slist* raw = nullptr;
    for (const auto& [name, value] : request.headers) raw = curl_slist_append(raw, (name + ": " + value).c_str());
    // No server here owes a 100-continue; waiting for one would only add a second.
    raw = curl_slist_append(raw, "Expect:");
    const CurlSupport::Headers headers(raw);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBodyPiece);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves the progress callback uncalled unless this is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = performUntilCancelled(transfer);
    // A write error counts as success when the sink asked for the stop; the same code after an
    // oversized body stays an error.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.stoppedBySink))
        return tl::unexpected(transportError(code, transfer, message));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    if (transfer.response.status == 0) return tl::unexpected(VornTransportError{Kind::noHTTPAnswer, "status 0"});
    return std::move(transfer.response);
}

}  // namespace

// onHeaderLine stores names in lower case, so lowering the wanted name is enough for the lookup.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
    const auto found = headers.find(lowerAscii(name));
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

tl::expected<HttpResponse, VornTransportError> HttpExchange::perform(const HttpRequest& request,
                                                                     const Cancellation* cancellation) {
    Transfer transfer(request);
    // The worker's cancellation is looked up on the calling thread. If that is null too, stopAsked
    // stays false and the time-out still limits the exchange.
    transfer.cancellation = cancellation ? cancellation : Cancellation::ofCurrentWorker();
    return exchange(transfer);
}

tl::expected<HttpResponse, VornTransportError> HttpExchange::stream(const HttpRequest& request, const BodySink& sink,
                                                                    const Cancellation* cancellation) {
    Transfer transfer(request);
    // Keeping a pointer suffices because exchange returns only after the last call to the sink.
    transfer.sink = &sink;
    transfer.cancellation = cancellation ? cancellation : Cancellation::ofCurrentWorker();
    return exchange(transfer);
}

bool HttpExchange::isWebURL(const std::string& url) {
    CurlSupport::Url parsed(curl_url());
    // With no flags libcurl guesses no scheme, so "example.org/x" is refused.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) return false;
    const std::string_view found(scheme);
    // Compared before curl_free, since `found` points into the freed string.
    const bool web = found == "http" || found == "https";
    curl_free(scheme);
    return web;
}

bool HttpExchange::isLoopbackURL(const std::string& url) {
    CurlSupport::Url parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* rawHost = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &rawHost, 0) != CURLUE_OK || !rawHost) return false;
    const std::string host = lowerAscii(rawHost);
    curl_free(rawHost);
    // libcurl keeps the brackets around an IPv6 host. Names are not resolved, so another name for
    // this machine is not loopback here.
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace vorn
