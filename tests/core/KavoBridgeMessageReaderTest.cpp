/*
 * Feeds messages to KavoBridgeMessageReader and checks which are dropped and how the fields of the
 * others are cleaned and bounded, then checks the form of generated secrets and the text of the
 * small scripts. Most messages pass through readWithSecret, so a drop there is due to the
 * message's content; the tests of the secret itself call readValue directly. Raw text goes through
 * read, which has to parse it first.
 */
#include "core/Services/KavoBridgeMessageReader.hpp"
#include "core/Services/KavoBridgeSecret.hpp"
#include "core/Services/KavoWebBridgeScript.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using json = nlohmann::json;
constexpr std::string_view secret = "c0ffee";

// Takes its own copy, so the caller's message stays without the secret. The body must be an
// object: adding a key to a JSON string or array throws, so the plain-text case below uses read
// instead.
std::optional<KavoBridgeMessage> readWithSecret(json body) {
    body["secret"] = secret;
    return KavoBridgeMessageReader::readValue(body, secret);
}

TEST(KavoBridgeMessageReader, DropsMessagesWithoutTheViewsSecret) {
    const json title = {{"type", "title"}, {"title", "x"}};
    EXPECT_FALSE(KavoBridgeMessageReader::readValue(title, secret));
    json wrong = title;
    // Differs in the last character alone, so comparing the length or the beginning would not be
    // enough to drop it.
    wrong["secret"] = "c0ffef";
    EXPECT_FALSE(KavoBridgeMessageReader::readValue(wrong, secret));
    // A secret of another type is a mismatch and must not throw.
    json number = title;
    number["secret"] = 7;
    EXPECT_FALSE(KavoBridgeMessageReader::readValue(number, secret));
    // A host without a secret accepts nothing, even a message with an empty one.
    json empty = title;
    empty["secret"] = "";
    EXPECT_FALSE(KavoBridgeMessageReader::readValue(empty, ""));
    // The same title is accepted once it carries the right secret, which shows that the drops
    // above were due to the secret and not to the message.
    EXPECT_TRUE(readWithSecret(title));
}

TEST(KavoBridgeMessageReader, DropsWhatIsNotAKnownMessage) {
    // The first text is valid JSON but no object, and the second does not parse. Both give no
    // message rather than an exception.
    EXPECT_FALSE(KavoBridgeMessageReader::read(std::string_view("\"just text\""), secret));
    EXPECT_FALSE(KavoBridgeMessageReader::read(std::string_view("{broken"), secret));
    EXPECT_FALSE(readWithSecret({{"type", 3}}));
    // Type names are matched with their letter case, so "Title" is as unknown as a made-up name.
    EXPECT_FALSE(readWithSecret({{"type", "Title"}}));
    EXPECT_FALSE(readWithSecret({{"type", "unknown"}}));
    EXPECT_FALSE(readWithSecret(json::object()));
}

TEST(KavoBridgeMessageReader, ReadsTitlesWithAnAbsentAddressWhenNoneWasSent) {
    // An empty title is still a message, unlike a notification with nothing in it.
    EXPECT_EQ(readWithSecret({{"type", "title"}, {"title", ""}, {"url", "https://a.example/"}}),
              KavoBridgeMessage(KavoBridgeTitleMessage{"", "https://a.example/"}));
    // Fields of the wrong type do not drop the message: the title falls back to an empty string,
    // the address to none.
    EXPECT_EQ(readWithSecret({{"type", "title"}, {"title", 5}, {"url", 5}}),
              KavoBridgeMessage(KavoBridgeTitleMessage{"", std::nullopt}));
    const auto longTitle = readWithSecret({{"type", "title"}, {"title", std::string(500, 'x')}});
    EXPECT_EQ(std::get<KavoBridgeTitleMessage>(*longTitle).title.size(), 300u);
}

TEST(KavoBridgeMessageReader, ReadsBadgeCountsAsBoundedWholeNumbers) {
    struct Case {
        json count;
        int expected;
    };
    // Fractions are cut toward zero, negatives become 0, and a string is not parsed, so "5" gives
    // 0. Large values stop at 9999, which must be applied before narrowing to int: the last one is
    // the largest unsigned 64-bit number, which would turn into -1 as a signed one and end up as
    // 0.
    const Case cases[] = {{7, 7},        {7.9, 7},       {-3, 0},
                          {-0.5, 0},     {"5", 0},       {nullptr, 0},
                          {1e300, 9999}, {123456, 9999}, {18446744073709551615u, 9999}};
    for (const auto& c : cases) {
        const auto m = readWithSecret({{"type", "appBadge"}, {"count", c.count}, {"hasFlag", true}});
        EXPECT_EQ(m, KavoBridgeMessage(KavoBridgeAppBadgeMessage{c.expected, true})) << c.count.dump();
    }
    // Missing fields read as 0 and false. In the raw text below, the string "yes" does not count
    // as true either.
    EXPECT_EQ(readWithSecret({{"type", "appBadge"}}), KavoBridgeMessage(KavoBridgeAppBadgeMessage{0, false}));
    // A NaN cannot travel as JSON; the engine writes it as null.
    EXPECT_EQ(KavoBridgeMessageReader::read(
                  std::string_view(R"({"type":"appBadge","count":null,"hasFlag":"yes","secret":"c0ffee"})"), secret),
              KavoBridgeMessage(KavoBridgeAppBadgeMessage{0, false}));
}

TEST(KavoBridgeMessageReader, ReadsAudioStateAndFirstPaint) {
    EXPECT_EQ(readWithSecret({{"type", "audioState"}, {"playing", true}}),
              KavoBridgeMessage(KavoBridgeAudioStateMessage{true}));
    EXPECT_EQ(readWithSecret({{"type", "audioState"}}), KavoBridgeMessage(KavoBridgeAudioStateMessage{false}));
    // Fields the reader does not know are ignored and do not make the message invalid.
    EXPECT_EQ(readWithSecret({{"type", "firstPaint"}, {"extra", 1}}), KavoBridgeMessage(KavoBridgeFirstPaintMessage{}));
}

TEST(KavoBridgeMessageReader, CleansNotificationsAndDropsEmptyOnes) {
    // Blank space is trimmed before the test for emptiness, and the message is dropped because
    // title and body are both empty after it.
    EXPECT_FALSE(readWithSecret({{"type", "notification"}, {"title", "   "}, {"body", "\n"}}));
    // A body alone is enough to keep the notification. An empty tag counts as no tag.
    EXPECT_EQ(readWithSecret({{"type", "notification"}, {"body", " word "}, {"tag", ""}}),
              KavoBridgeMessage(KavoBridgeNotificationMessage{"", "word", std::nullopt, false}));
    // Title and body are trimmed, but the tag keeps its spaces.
    EXPECT_EQ(readWithSecret({{"type", "notification"}, {"title", "\tAda\n"}, {"tag", " t "}, {"silent", true}}),
              KavoBridgeMessage(KavoBridgeNotificationMessage{"Ada", "", " t ", true}));
    // Cut at the page's limits without splitting a character (an emoji is two UTF-16 units).
    const auto m = readWithSecret({{"type", "notification"},
                                   {"title", std::string(239, 'a') + "\xF0\x9F\x98\x80"},
                                   {"body", std::string(700, 'b')},
                                   {"tag", std::string(130, 'c')}});
    const auto& note = std::get<KavoBridgeNotificationMessage>(*m);
    // The 239 letters fit, but the emoji's two units would end at 241, past the title's limit, so
    // it is left out whole instead of being cut in half.
    EXPECT_EQ(note.title, std::string(239, 'a'));
    // These are plain ASCII, so bytes and UTF-16 units agree: 700 is cut to 600, and the tag's 130
    // to 120.
    EXPECT_EQ(note.body.size(), 600u);
    EXPECT_EQ(note.tag->size(), 120u);
}

TEST(KavoBridgeSecret, IsFreshHexEachTime) {
    const auto a = KavoBridgeSecret::generate();
    const auto b = KavoBridgeSecret::generate();
    // Generating can come back empty, so this must hold before either value is dereferenced. The
    // 32 hex digits checked next stand for 16 bytes.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*a, *b);
}

TEST(KavoWebBridgeScript, BuildsTheSmallScriptsAsText) {
    // The part before && makes the script do nothing on a page where the function is not defined,
    // instead of raising an error.
    EXPECT_EQ(KavoWebBridgeScript::setMutedScript(true),
              "window.__vornKavoSetMuted && window.__vornKavoSetMuted(true);");
    EXPECT_EQ(KavoWebBridgeScript::setMutedScript(false),
              "window.__vornKavoSetMuted && window.__vornKavoSetMuted(false);");
    // CSS that is empty or only blank space yields no script at all, so the caller must handle an
    // empty result.
    EXPECT_FALSE(KavoWebBridgeScript::customCSSInjectionScript(" \n\t \n"));
    EXPECT_FALSE(KavoWebBridgeScript::customCSSInjectionScript(""));
    // The quote inside the last argument must arrive escaped, or it would end the JavaScript
    // string early and break the script.
    const auto start = KavoWebBridgeScript::documentStartScript(true, false, "a\"b");
    EXPECT_NE(start.find("(true, false, \"vornKavoBridge\", \"a\\\"b\");"), std::string::npos);
}

}  // namespace
}  // namespace vorn
