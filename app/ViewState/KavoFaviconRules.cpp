#include "app/ViewState/KavoFaviconRules.hpp"

#include <glib.h>

#include <memory>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

struct ParsedAddress {
    std::string scheme;
    std::string host;
};

std::optional<ParsedAddress> parseAbsolute(const std::string& urlString) {
    GUri* uri = g_uri_parse(urlString.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    std::unique_ptr<GUri, decltype(&g_uri_unref)> guard(uri, g_uri_unref);
    const char* host = g_uri_get_host(uri);
    if (!host || !*host) return std::nullopt;
    const char* scheme = g_uri_get_scheme(uri);
    return ParsedAddress{UnicodeText::lowercased(scheme ? scheme : ""), UnicodeText::lowercased(host)};
}

}  // namespace

std::optional<std::string> KavoFaviconRules::host(const std::string& urlString) {
    auto parsed = parseAbsolute(urlString);
    if (!parsed) return std::nullopt;
    return parsed->host;
}

std::vector<std::string> KavoFaviconRules::candidateAddresses(const std::string& urlString) {
    const auto parsed = parseAbsolute(urlString);
    if (!parsed) return {};
    const std::string scheme = parsed->scheme == "http" ? "http" : "https";
    std::vector<std::string> out;
    for (const char* path : {"/apple-touch-icon.png", "/favicon.ico"}) {
        std::string candidate = scheme + "://" + parsed->host + path;
        if (g_uri_is_valid(candidate.c_str(), G_URI_FLAGS_NONE, nullptr)) out.push_back(std::move(candidate));
    }
    return out;
}

std::string KavoFaviconRules::cacheFileName(const std::string& lowerCasedHost) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(lowerCasedHost.data()),
                      static_cast<gssize>(lowerCasedHost.size()));
    std::string hex = g_checksum_get_string(checksum);
    g_checksum_free(checksum);
    return hex.substr(0, 24) + ".img";
}

std::filesystem::path KavoFaviconRules::cacheFile(const std::filesystem::path& cacheDirectory,
                                                  const std::string& host) {
    return cacheDirectory / cacheFileName(host);
}

}  // namespace vorn
