/*
 * Sorts a typed address into a verdict and gives the text that goes with it. The address is parsed
 * by GLib, then its host and scheme are examined; only for plain http does it matter whether the
 * host is this computer. The message depends on the stored verdict and the language alone, so the
 * address is not needed again.
 */
#include "kit/Cloud/VornEndpointCheck.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <gio/gio.h>

#include <memory>

namespace vorn {

namespace {

bool isLoopbackHost(std::string_view host) {
    const std::string lowered = UnicodeText::lowercased(host);
    if (lowered == "localhost" || lowered.ends_with(".localhost")) return true;
    std::unique_ptr<GInetAddress, decltype(&g_object_unref)> address(g_inet_address_new_from_string(lowered.c_str()),
                                                                     g_object_unref);
    return address && g_inet_address_get_is_loopback(address.get());
}

}  // namespace

VornEndpointCheck VornEndpointCheck::of(std::string_view text) {
    const std::string address(text);
    std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr),
                                                      g_uri_unref);
    // Blanks around or inside an address would be sent as typed; they are no address.
    if (!uri || address.find_first_of(" \t\r\n") != std::string::npos) return {Verdict::rejected};
    const char* host = g_uri_get_host(uri.get());
    // Text such as "mailto:x" parses as a URI but has no host to connect to.
    if (!host || !*host) return {Verdict::rejected};
    const std::string scheme = UnicodeText::lowercased(g_uri_get_scheme(uri.get()));
    if (scheme == "https") return {Verdict::secure};
    if (scheme != "http") return {Verdict::rejected};
    return {isLoopbackHost(host) ? Verdict::plainLoopback : Verdict::plainRemote};
}

std::optional<std::string> VornEndpointCheck::message(VornLanguage language) const {
    switch (verdict) {
        case Verdict::secure:
        case Verdict::plainLoopback:
            return std::nullopt;
        case Verdict::plainRemote:
            return vornText(
                "This address uses plain http: your API key would travel unencrypted. Use https unless the server "
                "runs on this computer.",
                "Bu adres şifresiz http kullanıyor: API anahtarınız açık olarak iletilir. Sunucu bu bilgisayarda "
                "çalışmıyorsa https kullanın.",
                language);
        case Verdict::rejected:
            break;
    }
    return vornText("Enter an address that starts with http:// or https://. It was not saved.",
                    "http:// veya https:// ile başlayan bir adres girin. Adres kaydedilmedi.", language);
}

}  // namespace vorn
