/*
 * Checks how a service record is created from a template, read from JSON, written back and
 * compared, and how its user agent and URL are resolved. Reading is lenient about absent keys,
 * which take the defaults, but strict about present ones, where one bad value fails the record;
 * numbers such as zoom are the exception and are clamped. Templates follow a harder rule, under
 * which absent keys fail too. Most tests are tables of input and expected result.
 */
#include "core/Models/KavoServiceInstance.hpp"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;
using vorn::KavoServiceInstance;
using vorn::KavoServiceTemplate;
using vorn::KavoUserAgentMode;
using namespace std::chrono;

namespace {

// Sets values that differ from the defaults of a service, such as chromeDesktop instead of
// safariDesktop, so that a field fromTemplate forgets to copy is noticed. The allowed domains and
// summaries are left unset; the template test fills them in itself.
KavoServiceTemplate chatTemplate(bool keepAwake) {
    KavoServiceTemplate t;
    t.id = "chat";
    t.displayName = "Chat";
    t.shortCode = "CH";
    t.category = vorn::KavoServiceCategory::messaging;
    t.defaultURL = "https://chat.example/app";
    t.accentHex = 0x25D366;
    t.symbolName = "message.fill";
    t.defaultUserAgentMode = KavoUserAgentMode::chromeDesktop;
    t.recommendedKeepAwake = keepAwake;
    return t;
}

TEST(KavoServiceInstance, AnEmptyObjectReadsAsTheDefaultsWithFreshIdentities) {
    // Taken before the reads, so that createdAt can be checked to lie between this moment and the
    // later one.
    auto before = system_clock::now();
    auto a = KavoServiceInstance::fromJSON(json::object());
    auto b = KavoServiceInstance::fromJSON(json::object());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id, b->id);
    EXPECT_NE(a->id, a->sessionID);
    EXPECT_FALSE(a->id.isNil());
    EXPECT_GE(a->createdAt, before);
    EXPECT_LE(a->createdAt, system_clock::now());

    KavoServiceInstance expected;  // the declared defaults are the reader's defaults
    // These three values are made anew on each read, so they are copied over before the
    // comparison; all the other fields must equal the declared defaults.
    expected.id = a->id;
    expected.sessionID = a->sessionID;
    expected.createdAt = a->createdAt;
    EXPECT_EQ(*a, expected);
    EXPECT_EQ(a->templateID, "custom");
    EXPECT_EQ(a->urlString, "https://example.com");
    EXPECT_EQ(a->accentHex, 0x38E8FFu);
    EXPECT_EQ(a->userAgentMode, KavoUserAgentMode::safariDesktop);
}

TEST(KavoServiceInstance, PresentValuesAreTakenOrFailTheRecord) {
    // The wrong type, an unknown or differently cased name, a fraction for an integer and a number
    // out of range all fail the read. accentHex refuses both -1 and 4294967296, which is 2^32 and
    // one more than 32 unsigned bits can hold, so neither wraps round to another colour. A zoom of
    // 5 is out of range yet still reads, because zoom is clamped.
    struct Case {
        const char* key;
        json value;
        bool reads;
    } cases[] = {
        {"zoomLevel", 5, true},           {"zoomLevel", "1", false},       {"keepAwake", "true", false},
        {"category", "socialDM", true},   {"category", "SocialDM", false}, {"userAgentMode", "firefox", false},
        {"orderIndex", -3, true},         {"orderIndex", 1.5, false},      {"accentHex", -1, false},
        {"accentHex", 4294967296, false}, {"id", "nope", false},           {"createdAt", "yesterday", false},
        {"customCSS", 3, false},          {"name", json::array(), false},
    };
    for (const auto& c : cases) {
        auto read = KavoServiceInstance::fromJSON(json{{c.key, c.value}});
        EXPECT_EQ(bool(read), c.reads) << c.key << " = " << c.value.dump();
        if (!c.reads) {
            // The error has to name the key that failed, so that a bad record can be traced to its
            // field.
            EXPECT_NE(read.error().message.find(c.key), std::string::npos);
        }
    }
    // A negative order is kept as it is and not raised to 0.
    EXPECT_EQ(KavoServiceInstance::fromJSON(json{{"orderIndex", -3}})->orderIndex, -3);
}

TEST(KavoServiceInstance, ZoomIsClampedOnReadingAndCreation) {
    // The range is 0.5 to 2.0 with both ends included: 5 reads as 2.0 and 0.1 as 0.5. A null
    // counts as absent and gives the default 1.0.
    struct Case {
        json stored;
        double read;
    } cases[] = {{5, 2.0}, {0.1, 0.5}, {nullptr, 1.0}, {0.5, 0.5}, {2.0, 2.0}, {1.25, 1.25}};
    for (const auto& c : cases)
        EXPECT_EQ(KavoServiceInstance::fromJSON(json{{"zoomLevel", c.stored}})->zoomLevel, c.read) << c.stored;
    EXPECT_EQ(KavoServiceInstance::clampedZoom(0.25), 0.5);
    // NaN compares false with every number, so a plain std::clamp would hand it back unchanged. It
    // has to come out as the lower bound instead.
    EXPECT_EQ(KavoServiceInstance::clampedZoom(std::nan("")), 0.5);
    EXPECT_EQ(KavoServiceInstance::clampedZoom(3), 2.0);
}

TEST(KavoServiceInstance, WritesEveryKeyButAbsentOptionalsAndReadsBackEqual) {
    // The creation time is cut to whole seconds, so the equality after the round trip does not
    // depend on how fractions of a second are written.
    auto s = KavoServiceInstance::fromTemplate(chatTemplate(true), std::nullopt, std::nullopt, std::nullopt, 4,
                                               floor<seconds>(system_clock::now()));
    // An empty string is a present value, unlike an absent optional: customCSS is written as ""
    // while customUserAgent gets no key at all.
    s.customCSS = "";
    auto j = s.toJSON();
    EXPECT_EQ(j.size(), 20u);
    EXPECT_FALSE(j.contains("customUserAgent"));
    EXPECT_EQ(j["customCSS"], "");
    EXPECT_EQ(j["workspaceGroup"], "");
    EXPECT_EQ(j["accentHex"], 0x25D366);
    EXPECT_EQ(KavoServiceInstance::fromJSON(j), s);

    // Null and a missing key mean the same for an optional, and writing the record again drops the
    // key.
    auto withNull = KavoServiceInstance::fromJSON(json{{"customCSS", nullptr}});
    EXPECT_EQ(withNull->customCSS, std::nullopt);
    EXPECT_FALSE(withNull->toJSON().contains("customCSS"));

    // Equality takes in the creation time, so one second is enough to make two records differ.
    auto later = s;
    later.createdAt += seconds(1);
    EXPECT_NE(later, s);
}

TEST(KavoServiceInstance, FromTemplateTrimsCustomTextsAndFallsBackOnBlanks) {
    auto t = chatTemplate(true);
    // A name of nothing but blanks is empty once trimmed and counts as not given, so the
    // template's name is used. The absent address and keepAwake come from the template in the same
    // way.
    auto plain = KavoServiceInstance::fromTemplate(t, " \n\t ", std::nullopt, std::nullopt, 2);
    EXPECT_EQ(plain.name, "Chat");
    EXPECT_EQ(plain.urlString, "https://chat.example/app");
    EXPECT_TRUE(plain.keepAwake);
    EXPECT_EQ(plain.userAgentMode, KavoUserAgentMode::chromeDesktop);
    EXPECT_EQ(plain.orderIndex, 2);
    EXPECT_EQ(plain.zoomLevel, 1.0);
    EXPECT_TRUE(plain.notificationsEnabled && plain.isEnabled);
    EXPECT_NE(plain.id, plain.sessionID);

    auto custom = KavoServiceInstance::fromTemplate(t, "  Work chat\n", " https://other.example ", false, 0);
    EXPECT_EQ(custom.name, "Work chat");
    EXPECT_EQ(custom.urlString, "https://other.example");
    // An explicit false wins over the template's true; only an absent value falls back to the
    // recommendation.
    EXPECT_FALSE(custom.keepAwake);
    EXPECT_FALSE(chatTemplate(false).recommendedKeepAwake);
    EXPECT_FALSE(KavoServiceInstance::fromTemplate(chatTemplate(false), {}, {}, {}, 0).keepAwake);
}

TEST(KavoUserAgentMode, ResolvesTheIdentityOfEachMode) {
    const std::string safari(vorn::defaultSafariUserAgent), chrome(vorn::defaultChromeUserAgent);
    const std::string firefox = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
    // The table below compares these constants with themselves, so it would not notice a damaged
    // string. The fixed lengths catch a lost or added character.
    EXPECT_EQ(safari.size(), 117u);
    EXPECT_EQ(chrome.size(), 117u);
    // The custom text counts only in custom mode. It is trimmed first, and if what remains is
    // blank or no valid user agent, the Safari identity is used: "My Agent; Linux" fails for the
    // semicolon outside a comment.
    struct Case {
        KavoUserAgentMode mode;
        std::optional<std::string> custom;
        std::string expected;
    } cases[] = {
        {KavoUserAgentMode::custom, std::nullopt, safari},
        {KavoUserAgentMode::custom, "", safari},
        {KavoUserAgentMode::custom, " \n\t", safari},
        {KavoUserAgentMode::custom, "  MyAgent/1.0 \n", "MyAgent/1.0"},
        // Longer than any text kept inside the string itself: the result must not point into a freed copy.
        {KavoUserAgentMode::custom, "\t" + firefox + "  ", firefox},
        {KavoUserAgentMode::custom, "My Agent; Linux", safari},
        {KavoUserAgentMode::safariDesktop, "MyAgent", safari},
        {KavoUserAgentMode::chromeDesktop, "MyAgent", chrome},
    };
    for (const auto& c : cases) {
        // The free function and the member below must give the same answer for the same mode and
        // text.
        EXPECT_EQ(vorn::resolvedUserAgent(c.mode, c.custom), c.expected);
        KavoServiceInstance s;
        s.userAgentMode = c.mode;
        s.customUserAgent = c.custom;
        EXPECT_EQ(s.resolvedUserAgent(), c.expected);
    }
    // Stored names are matched with their exact case, so "Messaging" is not the category
    // messaging.
    EXPECT_EQ(vorn::fromRawValue<vorn::KavoServiceCategory>("Messaging"), std::nullopt);
    EXPECT_EQ(vorn::fromRawValue<vorn::KavoServiceCategory>("socialDM"), vorn::KavoServiceCategory::socialDM);
}

TEST(KavoUserAgentMode, OnlyProductsAndCommentsInASCIIAreAUserAgent) {
    EXPECT_TRUE(vorn::isValidUserAgent(vorn::defaultSafariUserAgent));
    EXPECT_TRUE(vorn::isValidUserAgent(vorn::defaultChromeUserAgent));
    EXPECT_TRUE(vorn::isValidUserAgent("Agent"));
    // Comments may nest, and products may follow them. In the refused list are a second slash, an
    // empty name or version, a comment with no product before it, unbalanced parentheses and a
    // backslash with nothing after it.
    EXPECT_TRUE(vorn::isValidUserAgent("Agent/1 (a (nested) b) Other/2"));
    // The web engine refuses each of these and keeps the identity it had; the comment beyond ASCII it would
    // take, but the header is kept to ASCII.
    for (const char* refused : {"", " Agent", "Agent ", "My Agent; Linux", "a/b/c", "Agent/", "/1", "(comment)",
                                "Agent (open", "Agent (a) b)", "Agent (trailing\\", "Agent@home", "Agent \"q\"",
                                "Agent (\x01)", "Agent (\x7f)", "Agent (\xc3\xbc)", "Ag\xc3\xa9nt/1"})
        EXPECT_FALSE(vorn::isValidUserAgent(refused)) << refused;
}

TEST(KavoServiceInstance, ResolvedURLIsAbsentForTextThatIsNoURL) {
    KavoServiceInstance s;
    s.urlString = "https://web.example/chat?x=1";
    ASSERT_TRUE(s.resolvedURL());
    EXPECT_EQ(s.resolvedURL()->host(), "web.example");
    for (const char* bad : {"", "not a url", "https://exa mple.com", "no-scheme.example"}) {
        s.urlString = bad;
        EXPECT_FALSE(s.resolvedURL()) << bad;
    }
}

TEST(KavoServiceTemplate, EveryKeyIsRequired) {
    auto full = chatTemplate(true);
    // chatTemplate leaves these three unset; with real values the round trip also shows that they
    // are written and read.
    full.allowedDomains = {"chat.example"};
    full.summaryEN = "en";
    full.summaryTR = "tr";
    auto j = full.toJSON();
    EXPECT_EQ(KavoServiceTemplate::fromJSON(j), full);
    for (const char* key : {"summaryTR", "allowedDomains", "recommendedKeepAwake"}) {
        // Each key is removed from a fresh copy, so a failure can come only from that one key.
        // Null fails here too, where a service record would take it as absent.
        auto missing = j;
        missing.erase(key);
        EXPECT_FALSE(KavoServiceTemplate::fromJSON(missing)) << key;
        auto null = j;
        null[key] = nullptr;
        EXPECT_FALSE(KavoServiceTemplate::fromJSON(null)) << key;
    }
    // This is an array of a string and a number, not an object, since its elements are not pairs.
    // The one entry that is no string fails the whole template.
    j["allowedDomains"] = json{"a", 2};
    EXPECT_FALSE(KavoServiceTemplate::fromJSON(j));
}

}  // namespace
