/*
 * Checks both directions of the page bridge: the JavaScript calls it builds and the snapshot JSON
 * it turns into compact text. Numbers are clamped and caller text is quoted before either reaches
 * a program. Snapshot formatting tells full pages, diffs and input that is no JSON object apart. A
 * separate guard decides from a target, a label and a resolved label whether an action is risky.
 */
#include "kit/Cloud/VornWebPageAgentBridge.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Bridge = VornWebPageAgentBridge;

// Searches for a part of the program, so the tests pin the final call and leave the script around
// it free to change.
bool has(const std::string& program, const std::string& part) { return program.find(part) != std::string::npos; }

TEST(VornWebPageAgentBridge, ProgramsClampTheirNumbers) {
    // Values outside the range move to the nearest bound: 5 and 100 rise to 10 and 400, while 500
    // and 50000 fall to 200 and 16000 below. The mode text keeps its case.
    EXPECT_TRUE(
        has(Bridge::snapshotScript(5, 100, "all", false), "return vornAgentSnapshot(10, 400, \"all\", false);"));
    EXPECT_TRUE(
        has(Bridge::snapshotScript(500, 50000, "FORMS", true), "vornAgentSnapshot(200, 16000, \"FORMS\", true)"));
    EXPECT_TRUE(has(Bridge::extractTextScript(100), "vornAgentExtract(500)"));
    EXPECT_TRUE(has(Bridge::extractTextScript(50000), "vornAgentExtract(20000)"));
    // The direction is lower-cased, unlike the snapshot mode, and the distance is held between 80
    // and 3000.
    EXPECT_TRUE(has(Bridge::scrollScript("Up", 10), "vornAgentScroll(\"up\", 80)"));
    EXPECT_TRUE(has(Bridge::scrollScript("down", 5000), "vornAgentScroll(\"down\", 3000)"));
}

TEST(VornWebPageAgentBridge, CallerTextEntersOnlyAsStringLiterals) {
    // Pasted in raw, this text would close the string and the call and start a statement of its
    // own. With its quotes escaped it stays one literal.
    const std::string target = "\"); alert(1); (\"";
    // A missing label is passed as an empty string, so the script still receives two arguments.
    EXPECT_TRUE(has(Bridge::clickScript(target, std::nullopt), "vornAgentClick(\"\\\"); alert(1); (\\\"\", \"\")"));
    // U+2028 and "<" are written as escapes, so neither a line separator nor a closing script tag
    // appears in the program. The C++ literal is split because the "b" would otherwise be read as
    // part of the hex escape. The missing last argument becomes "Draft".
    EXPECT_TRUE(has(Bridge::fillScript("#x",
                                       "a\xE2\x80\xA8"
                                       "b</script>",
                                       std::nullopt),
                    "vornAgentFill(\"#x\", \"a\\u2028b\\u003c/script>\", \"Draft\")"));
    // An undoubled trailing backslash would escape the closing quote of the literal.
    EXPECT_TRUE(has(Bridge::pressKeyScript("Enter\\"), "vornAgentPressKey(\"Enter\\\\\")"));
    EXPECT_TRUE(has(Bridge::inspectTargetScript("@e1"), "vornAgentInspect(\"@e1\")"));
}

TEST(VornWebPageAgentBridge, CompactTextOfAFullSnapshot) {
    // The count in REFS is the length of the elements array, 2, and not the nodeCount of 99.
    EXPECT_EQ(Bridge::formatCompactSnapshot(
                  R"({"ok":true,"isDiff":false,"title":"Chat","url":"https://a.example/","nodeCount":99,)"
                  R"("elements":["@e1 [button] \"Send\"","@e2 [textbox]"],"text":"Hi\nThere"})"),
              "PAGE: Chat | https://a.example/\nREFS (2):\n@e1 [button] \"Send\"\n@e2 [textbox]\nCONTENT:\nHi\nThere");
    // Empty sections are left out with their headings. A missing title gets a placeholder, while a
    // missing address leaves the separator with nothing behind it.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"ok":true,"elements":[],"text":""})"), "PAGE: (untitled) | ");
    // A member of the wrong type is treated like a missing one: the number 7 is no title and the
    // string "x" is no list.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"title":7,"url":"u","elements":"x"})"), "PAGE: (untitled) | u");
}

TEST(VornWebPageAgentBridge, CompactTextOfADiff) {
    // An unchanged diff ends in a fixed sentence and carries no counts.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":true,"unchanged":true,"title":"T","url":"u"})"),
              "PAGE (DIFF \xC2\xB7 UNCHANGED): T | u\nNo changes since previous snapshot.");
    // The total 4 comes from nodeCount, +1 from the length of addedElements and -2 from
    // removedCount.
    EXPECT_EQ(
        Bridge::formatCompactSnapshot(R"({"isDiff":true,"unchanged":false,"title":"T","url":"u","nodeCount":4,)"
                                      R"("addedElements":["@e4 [a] \"New\""],"removedCount":2,"addedText":"a\nb"})"),
        "PAGE (DIFF): T | u [total refs: 4, +1/-2]\nNEW REFS (1):\n@e4 [a] \"New\"\nNEW CONTENT:\na\nb");
    // Without a node count the total is the number of added elements.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":true,"title":"T","url":"u","addedElements":["x","y"]})"),
              "PAGE (DIFF): T | u [total refs: 2, +2/-0]\nNEW REFS (2):\nx\ny");
    // "isDiff" must be the boolean true.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":1,"title":"T","url":"u"})"), "PAGE: T | u");
}

TEST(VornWebPageAgentBridge, CompactTextPassesAnythingElseThrough) {
    // A JSON array or string is valid JSON but no object, so it comes back as it went in, just
    // like text that does not parse.
    for (const std::string input : {"not json", "[1,2]", "\"text\"", ""}) {
        EXPECT_EQ(Bridge::formatCompactSnapshot(input), input);
    }
    // A broken surrogate half from a cut label is shown replaced, not lost.
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"title":"a\ud83d","url":""})"), "PAGE: a\xEF\xBF\xBD | ");
}

TEST(VornWebPageAgentBridge, RiskyActionGuard) {
    struct Case {
        const char* target;
        std::optional<const char*> label;
        std::optional<const char*> resolved;
        bool risky;
    };
    // Whole words decide, so "Sending" and "Silence" pass although they begin with "send" and
    // "sil". Punctuation separates words, which is why "message-send-icon" is risky. Case is
    // ignored beyond ASCII too, as the two spellings with \xB6 and \x96 show. "Payment settings"
    // passes while "Confirm payment" does not, yet a selector naming payment is risky by itself.
    // Blank texts count as nothing.
    const Case cases[] = {
        {"@e4", std::nullopt, "Send", true},
        {"", std::nullopt, "G\xC3\xB6nder", true},
        {"", std::nullopt, "G\xC3\x96NDER", true},
        {"@e2", "Payment settings", std::nullopt, false},
        {"@e2", "Confirm payment", std::nullopt, true},
        {"@e2", "Order history", std::nullopt, true},
        {"[data-testid=\"send\"]", std::nullopt, std::nullopt, true},
        {"   \n ", " ", "\t", false},
        {"@e1", "Send message", std::nullopt, true},
        {"@e1", "Sending", std::nullopt, false},
        {"[data-action=payment]", std::nullopt, std::nullopt, true},
        {"[aria-label=\"Delete\"]", std::nullopt, std::nullopt, true},
        {"@e3", std::nullopt, "Sohbeti sil", true},
        {"@e3", std::nullopt, "Mesaj\xC4\xB1 yan\xC4\xB1tla", true},
        {"@e3", std::nullopt, "Sat\xC4\xB1n al", true},
        {"@e3", std::nullopt,
         "Onayla ve \xC3\xB6"
         "de",
         true},
        {"@e3", std::nullopt,
         "\xC5\x9E"
         "ikayet et",
         true},
        {"@e3", std::nullopt, "Silence", false},
        {"button.message-send-icon", std::nullopt, std::nullopt, true},
        {"@e5", "Open chat", "Ada Lovelace", false},
    };
    for (const auto& c : cases) {
        // Absent labels stay absent instead of becoming empty strings, so the guard is tested with
        // both forms.
        const auto label = c.label ? std::optional<std::string_view>(*c.label) : std::nullopt;
        const auto resolved = c.resolved ? std::optional<std::string_view>(*c.resolved) : std::nullopt;
        EXPECT_EQ(Bridge::isRiskyAction(c.target, label, resolved), c.risky)
            << c.target << " / " << c.label.value_or("-") << " / " << c.resolved.value_or("-");
    }
}

}  // namespace
}  // namespace vorn
