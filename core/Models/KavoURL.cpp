/*
 * Parses address text with GLib's GUri and copies out the scheme, host and text form, so no GLib
 * object outlives the call. The strict entry screens the characters first, the lenient one goes
 * straight to GLib with looser flags, and both end in the same helper.
 */
#include "core/Models/KavoURL.hpp"

#include <glib.h>

#include <memory>

namespace vorn {
namespace {

// Characters that RFC 3986 never allows unescaped; URL parsers on other systems refuse them.
bool hasForbiddenCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the 0x20 test
        // below. As unsigned it passes and is left to GLib.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return true;
        switch (c) {
            case '"':
            case '<':
            case '>':
            case '\\':
            case '^':
            case '`':
            case '{':
            case '|':
            case '}':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

std::optional<KavoURL> KavoURL::parse(std::string_view text) {
    if (text.empty() || hasForbiddenCharacter(text)) return std::nullopt;
    return parseWithFlags(text, G_URI_FLAGS_NONE);
}

std::optional<KavoURL> KavoURL::parseLenient(std::string_view text) {
    return parseWithFlags(text, G_URI_FLAGS_PARSE_RELAXED | G_URI_FLAGS_ENCODED);
}

std::optional<KavoURL> KavoURL::parseWithFlags(std::string_view text, int flags) {
    std::string owned(text);
    std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
        g_uri_parse(owned.c_str(), static_cast<GUriFlags>(flags), nullptr), g_uri_unref);
    if (!uri) return std::nullopt;
    KavoURL url;
    url.scheme_ = g_uri_get_scheme(uri.get());
    // A std::string cannot be made from a null pointer, so an address without a host leaves host_
    // absent.
    if (const char* host = g_uri_get_host(uri.get())) url.host_ = host;
    std::unique_ptr<char, decltype(&g_free)> whole(g_uri_to_string(uri.get()), g_free);
    url.absoluteString_ = whole.get();
    return url;
}

}  // namespace vorn
