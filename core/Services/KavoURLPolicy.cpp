/*
 * Checks the addresses given to services and sorts each navigation into staying in the service,
 * opening a popup, leaving for the external browser or being blocked. Navigation is decided by
 * scheme first, then by host against the sign-in providers and the service's own domains, and last
 * by how it was started. Host comparisons are exact, so both sides are lowered beforehand.
 */
#include "core/Services/KavoURLPolicy.hpp"

#include "core/Services/KavoServiceCatalog.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

constexpr std::array<std::string_view, 2> allowedWebSchemes = {"https", "http"};
constexpr std::array<std::string_view, 3> internalSafeSchemes = {"about", "blob", "data"};
constexpr std::array<std::string_view, 3> externalSchemes = {"mailto", "tel", "facetime"};

// Identity providers whose sign-in pages may open in the application. An entry with "/" matches
// anywhere in the address, one ending with "." is a host prefix, any other names a host and its
// subdomains.
constexpr std::array<std::string_view, 19> authProviderDomains = {
    "accounts.google.com",
    "accounts.youtube.com",
    "appleid.apple.com",
    "login.microsoftonline.com",
    "login.live.com",
    "login.windows.net",
    "auth0.com",
    "okta.com",
    "onelogin.com",
    "github.com/login",
    "facebook.com",
    "m.facebook.com",
    "auth.meta.com",
    "accountscenter.meta.com",
    "accountscenter.instagram.com",
    "oauth.telegram.org",
    "slack.com",
    "discord.com",
    "sso.",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, std::string_view value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The character before the suffix must be a dot: for "slack.com", "app.slack.com" matches, while
// "notslack.com" has a "t" there and doesn't. The size test comes first so that the index can't
// drop below zero.
bool isHostOrSubdomain(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

// Both arguments must already be in lower case, like the entries.
bool isAuthProviderHost(std::string_view host, std::string_view fullURL) {
    for (auto entry : authProviderDomains) {
        if (entry.find('/') != std::string_view::npos) {
            if (fullURL.find(entry) != std::string_view::npos) return true;
        } else if (entry.ends_with('.')) {
            if (host.starts_with(entry)) return true;
        } else if (isHostOrSubdomain(host, entry)) {
            return true;
        }
    }
    return false;
}

// The last two labels, without public-suffix knowledge.
std::string extractBaseDomain(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (start <= host.size()) {
        auto dot = host.find('.', start);
        auto end = dot == std::string_view::npos ? host.size() : dot;
        // Empty labels are dropped, so "mail.example.com." with its final dot still gives
        // "example.com".
        if (end > start) labels.push_back(host.substr(start, end - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A single-label host such as "localhost" is returned whole.
    if (labels.size() < 2) return std::string(host);
    return std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
}

bool matchesAnyDomain(std::string_view host, const std::vector<std::string>& allowedDomains) {
    // An empty entry has to be skipped, since every host ends with an empty text and one with a
    // final dot would then match it.
    return std::any_of(allowedDomains.begin(), allowedDomains.end(),
                       [&](const std::string& domain) { return !domain.empty() && isHostOrSubdomain(host, domain); });
}

}  // namespace

std::optional<KavoURL> KavoURLPolicy::sanitizeServiceURL(std::string_view input) {
    auto text = std::string(UnicodeText::trimmed(input));
    if (text.empty()) return std::nullopt;
    if (text.find("://") == std::string::npos) text = "https://" + text;
    auto url = KavoURL::parse(text);
    if (!url || !contains(allowedWebSchemes, url->scheme())) return std::nullopt;
    if (!url->host() || url->host()->empty()) return std::nullopt;
    return url;
}

KavoNavigationDecision KavoURLPolicy::classifyNavigation(std::string_view targetURL, const KavoServiceInstance& service,
                                                         bool isNewWindowRequest, bool isUserActivatedLink) {
    auto url = KavoURL::parseLenient(targetURL);
    // An address that can't be parsed gets an empty scheme, which is in none of the lists, so it
    // is blocked before the address is dereferenced.
    auto scheme = url ? UnicodeText::lowercased(url->scheme()) : std::string();
    if (contains(internalSafeSchemes, scheme))
        return isNewWindowRequest ? KavoNavigationDecision::block : KavoNavigationDecision::allowInService;
    // Decided before the host check, because an address such as "mailto:" has no host and would be
    // blocked there.
    if (contains(externalSchemes, scheme)) return KavoNavigationDecision::openInExternalBrowser;
    if (!contains(allowedWebSchemes, scheme)) return KavoNavigationDecision::block;
    if (!url->host() || url->host()->empty()) return KavoNavigationDecision::block;

    auto host = UnicodeText::lowercased(*url->host());
    auto fullURL = UnicodeText::lowercased(url->absoluteString());
    // The same approved host leads to a popup or to the current page, depending on whether a new
    // window was asked for.
    auto inApp = isNewWindowRequest ? KavoNavigationDecision::openAuthPopup : KavoNavigationDecision::allowInService;
    if (isAuthProviderHost(host, fullURL)) return inApp;
    // For a service at "app.example.com", "files.example.com" stays in the application, while a
    // clicked link to "example.org" goes on to the external browser.
    if (matchesAnyDomain(host, resolvedAllowedDomains(service))) return inApp;
    // Redirects, scripted navigations and form posts to a foreign host stay in the service.
    if (isNewWindowRequest || isUserActivatedLink) return KavoNavigationDecision::openInExternalBrowser;
    return KavoNavigationDecision::allowInService;
}

std::vector<std::string> KavoURLPolicy::resolvedAllowedDomains(const KavoServiceInstance& service) {
    std::vector<std::string> domains;
    // Lowers before comparing, so domains that differ only in letter case are stored once.
    auto add = [&](std::string_view domain) {
        auto lower = UnicodeText::lowercased(domain);
        if (std::find(domains.begin(), domains.end(), lower) == domains.end()) domains.push_back(std::move(lower));
    };
    if (const auto* t = KavoServiceCatalog::templateFor(service.templateID))
        for (const auto& domain : t->allowedDomains) add(domain);
    // A service without a usable address contributes no domain of its own; if its template is
    // unknown too, the list is empty and only the sign-in hosts match.
    if (auto url = service.resolvedURL(); url && url->host() && !url->host()->empty())
        add(extractBaseDomain(UnicodeText::lowercased(*url->host())));
    return domains;
}

bool KavoURLPolicy::isAttachmentDisposition(std::optional<std::string_view> headerValue) {
    if (!headerValue) return false;
    auto value = UnicodeText::lowercased(*headerValue);
    // The second test finds the word after another parameter; lowering the value first lets
    // "Attachment; filename=a.pdf" match as well.
    return value.starts_with("attachment") || value.find("; attachment") != std::string::npos;
}

}  // namespace vorn
