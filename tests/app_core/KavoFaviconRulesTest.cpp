#include <gtest/gtest.h>

#include "app/ViewState/KavoFaviconRules.hpp"

using namespace vorn;

TEST(KavoFaviconRules, CandidatesDropPortPathAndQueryAndKeepHttpOnlyWhenAsked) {
    const struct {
        std::string url;
        std::vector<std::string> expected;
    } cases[] = {
        {"https://Chat.Example.COM/app?x=1#top",
         {"https://chat.example.com/apple-touch-icon.png", "https://chat.example.com/favicon.ico"}},
        {"http://intranet.local:8080/inbox",
         {"http://intranet.local/apple-touch-icon.png", "http://intranet.local/favicon.ico"}},
        {"ftp://files.example.org/",
         {"https://files.example.org/apple-touch-icon.png", "https://files.example.org/favicon.ico"}},
        {"https://", {}},
        {"example.com", {}},
        {"not a url", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoFaviconRules::candidateAddresses(c.url), c.expected) << c.url;
}

TEST(KavoFaviconRules, AddressesOfOneHostShareOneCacheFile) {
    const auto a = KavoFaviconRules::host("https://Mail.Example.com/a?b");
    const auto b = KavoFaviconRules::host("https://mail.example.com/other#x");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // SHA-256("example.com") starts a379a6f6eeafb9a55e378c11.
    EXPECT_EQ(KavoFaviconRules::cacheFileName("example.com"), "a379a6f6eeafb9a55e378c11.img");
    EXPECT_EQ(KavoFaviconRules::cacheFileName(*a).size(), 28u);
}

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
