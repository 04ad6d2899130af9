/*
 * Turns a service's address into what is needed to find its icon: a normalized site, the addresses
 * to try and a cache file name. Both `site()` and `candidateAddresses()` go through one parser, so
 * they agree on letter case, brackets and port. The cache functions take the site as given, so
 * callers should pass the normalized form to reach the same file each time.
 */
#include "app/ViewState/KavoFaviconRules.hpp"

#include <glib.h>

#include <memory>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

struct ParsedAddress {
    // The scheme the icon is fetched over: http only when the address said http.
    std::string scheme;
    // Lowercased host, with the port only when it is not the default for `scheme`.
    std::string site;
};

std::optional<ParsedAddress> parseAbsolute(const std::string& urlString) {
    GUri* uri = g_uri_parse(urlString.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    // Releases the parsed address on every return below. The host and scheme pointers belong to
    // it, so they are copied into strings.
    std::unique_ptr<GUri, decltype(&g_uri_unref)> guard(uri, g_uri_unref);
    const char* host = g_uri_get_host(uri);
    if (!host || !*host) return std::nullopt;
    const char* scheme = g_uri_get_scheme(uri);
    ParsedAddress parsed{UnicodeText::lowercased(scheme ? scheme : "") == "http" ? "http" : "https",
                         UnicodeText::lowercased(host)};
    // An IPv6 address is written in brackets once a port may follow it.
    if (parsed.site.find(':') != std::string::npos) parsed.site = "[" + parsed.site + "]";
    const int port = g_uri_get_port(uri);
    // GLib reports -1 when no port is given. Port 443 is dropped under https, while port 80 under
    // https is kept as ":80".
    if (port > 0 && port != (parsed.scheme == "http" ? 80 : 443)) parsed.site += ":" + std::to_string(port);
    return parsed;
}

}  // namespace

std::optional<std::string> KavoFaviconRules::site(const std::string& urlString) {
    auto parsed = parseAbsolute(urlString);
    if (!parsed) return std::nullopt;
    return parsed->site;
}

std::vector<std::string> KavoFaviconRules::candidateAddresses(const std::string& urlString) {
    const auto parsed = parseAbsolute(urlString);
    if (!parsed) return {};
    std::vector<std::string> out;
    // The order is the order of preference in the result, with the touch icon ahead of the classic
    // one.
    for (const char* path : {"/apple-touch-icon.png", "/favicon.ico"}) {
        std::string candidate = parsed->scheme + "://" + parsed->site + path;
        // A host that does not form a valid address is left out, so the result may be empty even
        // though parsing succeeded.
        if (g_uri_is_valid(candidate.c_str(), G_URI_FLAGS_NONE, nullptr)) out.push_back(std::move(candidate));
    }
    return out;
}

// The hash gives a name of fixed length without path separators, whatever the site contains: 24
// hex digits plus ".img" make 28 characters. Changing the cut or the hash would leave existing
// cache files unfound.
std::string KavoFaviconRules::cacheFileName(const std::string& site) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(site.data()), static_cast<gssize>(site.size()));
    // Copied into a string because the checksum owns the text and frees it on the next line.
    std::string hex = g_checksum_get_string(checksum);
    g_checksum_free(checksum);
    return hex.substr(0, 24) + ".img";
}

std::filesystem::path KavoFaviconRules::cacheFile(const std::filesystem::path& cacheDirectory,
                                                  const std::string& site) {
    return cacheDirectory / cacheFileName(site);
}

}  // namespace vorn
