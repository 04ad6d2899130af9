/*
 * Turns the bytes received so far into one request, or into nothing while they do not yet form
 * one. The head is cut off at the first blank line and checked, its request line and headers are
 * copied into the result, and the headers then say how many body bytes must be present. The target
 * is split into path and query last, once the body is known to be complete. Nothing is kept
 * between calls, so each call parses from the first byte again.
 */
#include "app/ControlAPI/KavoHTTPRequestParser.hpp"

#include <glib.h>

#include <charconv>
#include <cstdint>
#include <memory>

namespace vorn {
namespace {

constexpr std::string_view headTerminator = "\r\n\r\n";

using GCharPtr = std::unique_ptr<char, decltype(&g_free)>;

std::string_view trimSpacesAndTabs(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // Without this return, blank text would reach the length arithmetic below with both positions
    // at npos.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// HTTP tokens are ASCII; case changes here follow the protocol, not the user's language.
std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = g_ascii_toupper(c);
    return out;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = g_ascii_tolower(c);
    return out;
}

// The request target: the second space-separated word of the request line, empty words dropped.
std::optional<std::string_view> requestLineWord(std::string_view line, int index) {
    size_t pos = 0;
    for (int i = 0;; ++i) {
        pos = line.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos) return std::nullopt;
        const auto end = line.find(' ', pos);
        const auto word = line.substr(pos, end == std::string_view::npos ? end : end - pos);
        // Tested before the end of the line is, so a word that closes the line still counts: "GET
        // /x" gives "/x" for index 1, while "GET" alone gives nothing.
        if (i == index) return word;
        if (end == std::string_view::npos) return std::nullopt;
        pos = end;
    }
}

// Decimal with an optional sign; anything else (including overflow) is no length at all.
int64_t declaredContentLength(const std::map<std::string, std::string>& headers) {
    const auto it = headers.find("content-length");
    if (it == headers.end()) return 0;
    std::string_view text = it->second;
    // std::from_chars reads a minus sign but not a plus, so one plus is removed by hand: "+12"
    // gives 12, "++12" gives 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return 0;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" counts as 0 and not as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Gives nothing for a malformed escape, an escaped NUL or bytes that are not UTF-8 once decoded. A
// plus sign stays a plus sign. The copy supplies the terminating NUL that GLib needs and a view
// does not guarantee.
std::optional<std::string> percentDecoded(std::string_view text) {
    const std::string copy(text);
    GCharPtr decoded(g_uri_unescape_string(copy.c_str(), nullptr), g_free);
    if (!decoded || !g_utf8_validate(decoded.get(), -1, nullptr)) return std::nullopt;
    return std::string(decoded.get());
}

// Splits on "&" and "=" before decoding, so an escaped separator stays inside its name or value.
// "a=1&&b&a=2" gives a = "2" and b = "". A name or value that cannot be decoded is kept as
// received.
std::map<std::string, std::string> parseQueryItems(std::string_view query) {
    std::map<std::string, std::string> items;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (item.empty()) continue;
        const auto eq = item.find('=');
        const auto rawName = item.substr(0, eq);
        const auto rawValue = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        auto name = percentDecoded(rawName);
        auto value = percentDecoded(rawValue);
        items.insert_or_assign(name ? std::move(*name) : std::string(rawName),
                               value ? std::move(*value) : std::string(rawValue));
    }
    return items;
}

// Reads the target as "http://127.0.0.1" + target; an unparsable address keeps the raw target.
void splitTarget(std::string_view target, ParsedHTTPRequest& request) {
    const std::string address = "http://127.0.0.1" + std::string(target);
    char* path = nullptr;
    char* query = nullptr;
    // The query must come back still encoded: with "/f?q=a%26b", decoding it here would split the
    // value at the "&", whereas parseQueryItems yields q = "a&b". A fragment is not asked for, so
    // it ends up in neither path nor query.
    if (!g_uri_split(address.c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr, nullptr, nullptr, nullptr, &path, &query,
                     nullptr, nullptr)) {
        request.path = std::string(target);
        return;
    }
    GCharPtr ownedPath(path, g_free), ownedQuery(query, g_free);
    request.path = path ? path : "";
    if (query) request.queryItems = parseQueryItems(query);
}

}  // namespace

std::optional<ParsedHTTPRequest> KavoHTTPRequestParser::tryParseHTTPRequest(std::string_view received) {
    const auto headEnd = received.find(headTerminator);
    if (headEnd == std::string_view::npos) return std::nullopt;
    const auto head = received.substr(0, headEnd);
    // Covers the head only; the body may hold any bytes. The length form is needed because the
    // view has no terminating NUL, and it also refuses a NUL byte within the head.
    if (!g_utf8_validate_len(head.data(), static_cast<gssize>(head.size()), nullptr)) return std::nullopt;

    const auto firstLineEnd = head.find("\r\n");
    const auto requestLine = head.substr(0, firstLineEnd);
    const auto method = requestLineWord(requestLine, 0);
    const auto target = requestLineWord(requestLine, 1);
    if (!method || !target) return std::nullopt;

    ParsedHTTPRequest request;
    request.method = asciiUpper(*method);

    auto rest = firstLineEnd == std::string_view::npos ? std::string_view{} : head.substr(firstLineEnd + 2);
    while (!rest.empty()) {
        const auto lineEnd = rest.find("\r\n");
        const auto line = rest.substr(0, lineEnd);
        rest = lineEnd == std::string_view::npos ? std::string_view{} : rest.substr(lineEnd + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.insert_or_assign(asciiLower(trimSpacesAndTabs(line.substr(0, colon))),
                                         std::string(trimSpacesAndTabs(line.substr(colon + 1))));
    }

    const auto body = received.substr(headEnd + headTerminator.size());
    const auto declared = declaredContentLength(request.headers);
    // The sign is tested before the cast below, which would turn a negative length into a huge
    // one. Zero or less leaves the body empty; bytes beyond the declared length are ignored, so
    // length 3 with "abcdef" gives "abc".
    if (declared > 0) {
        if (static_cast<uint64_t>(declared) > body.size()) return std::nullopt;
        request.bodyData = std::string(body.substr(0, static_cast<size_t>(declared)));
    }

    splitTarget(*target, request);
    return request;
}

}  // namespace vorn
