/*
 * Checks the rules for finding and keeping site icons without any network access: which addresses
 * to try for a service, which services share a cache file, and which responses are accepted.
 * Scheme, host and port decide the addresses, while path, query and fragment play no part.
 */
#include <gtest/gtest.h>

#include "app/ViewState/KavoFaviconRules.hpp"

using namespace vorn;

TEST(KavoFaviconRules, CandidatesKeepHostAndPortDropPathAndQueryAndKeepHttpOnlyWhenAsked) {
    // The order of the expected list counts: the touch icon is tried before favicon.ico. An http
    // address stays http, and ftp turns into https. An address without a scheme or without a host
    // gives an empty list.
    const struct {
        std::string url;
        std::vector<std::string> expected;
    } cases[] = {
        {"https://Chat.Example.COM/app?x=1#top",
         {"https://chat.example.com/apple-touch-icon.png", "https://chat.example.com/favicon.ico"}},
        // A service on a port of its own keeps its icon there.
        {"http://127.0.0.1:8080/", {"http://127.0.0.1:8080/apple-touch-icon.png", "http://127.0.0.1:8080/favicon.ico"}},
        {"http://intranet.local:8080/inbox",
         {"http://intranet.local:8080/apple-touch-icon.png", "http://intranet.local:8080/favicon.ico"}},
        {"https://chat.example.com:8443/",
         {"https://chat.example.com:8443/apple-touch-icon.png", "https://chat.example.com:8443/favicon.ico"}},
        {"http://[::1]:9000/", {"http://[::1]:9000/apple-touch-icon.png", "http://[::1]:9000/favicon.ico"}},
        // The default port of the scheme fetched over is the address without one.
        {"http://intranet.local:80/",
         {"http://intranet.local/apple-touch-icon.png", "http://intranet.local/favicon.ico"}},
        {"https://chat.example.com:443/",
         {"https://chat.example.com/apple-touch-icon.png", "https://chat.example.com/favicon.ico"}},
        {"ftp://files.example.org/",
         {"https://files.example.org/apple-touch-icon.png", "https://files.example.org/favicon.ico"}},
        {"https://", {}},
        {"example.com", {}},
        {"not a url", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoFaviconRules::candidateAddresses(c.url), c.expected) << c.url;
}

TEST(KavoFaviconRules, AddressesOfOneSiteShareOneCacheFileAndOtherPortsAreOtherSites) {
    // Port 443 on https equals no port, so those two share a file. On http, 8080 and no port are
    // different sites, because the default there is 80.
    const struct {
        std::string a, b;
        bool sameSite;
    } pairs[] = {
        {"https://Mail.Example.com/a?b", "https://mail.example.com/other#x", true},
        {"https://mail.example.com:443/", "https://mail.example.com/", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/inbox", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:9090/", false},
        {"http://127.0.0.1:8080/", "http://127.0.0.1/", false},
    };
    for (const auto& p : pairs) {
        const auto a = KavoFaviconRules::site(p.a);
        const auto b = KavoFaviconRules::site(p.b);
        // Both values are dereferenced below, so a failed parse has to end the test here.
        ASSERT_TRUE(a && b) << p.a << " " << p.b;
        // Comparing the two equalities covers both directions: the names must match for one site
        // and must differ for two.
        EXPECT_EQ(KavoFaviconRules::cacheFileName(*a) == KavoFaviconRules::cacheFileName(*b), p.sameSite)
            << p.a << " " << p.b;
    }
    // SHA-256("example.com") starts a379a6f6eeafb9a55e378c11: a site without a port keeps the file it had.
    EXPECT_EQ(KavoFaviconRules::cacheFileName(*KavoFaviconRules::site("https://example.com/")),
              "a379a6f6eeafb9a55e378c11.img");
}

// The lower size limit is sharp: 63 bytes are refused and 64 accepted. Exactly 512 KiB still
// passes. Status 204 is accepted, but 304 is not.
TEST(KavoFaviconRules, AcceptanceBounds) {
    EXPECT_FALSE(KavoFaviconRules::acceptsBodySize(16));
    EXPECT_FALSE(KavoFaviconRules::acceptsBodySize(63));
    EXPECT_TRUE(KavoFaviconRules::acceptsBodySize(64));
    EXPECT_TRUE(KavoFaviconRules::acceptsBodySize(512 * 1024));
    EXPECT_FALSE(KavoFaviconRules::acceptsBodySize(600 * 1024));
    EXPECT_FALSE(KavoFaviconRules::acceptsStatus(404));
    EXPECT_FALSE(KavoFaviconRules::acceptsStatus(304));
    EXPECT_TRUE(KavoFaviconRules::acceptsStatus(204));
    EXPECT_FALSE(KavoFaviconRules::acceptsImageWidth(8));
    EXPECT_TRUE(KavoFaviconRules::acceptsImageWidth(12));
}
