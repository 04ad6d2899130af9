/*
 * Runs the scripts that let an agent act on a page (click, inspect, fill, press a key, scroll,
 * extract text) inside real pages and compares their JSON answers. The bridge only builds script
 * text; `call` runs it and `pageText` reads back what the page itself noticed, such as its
 * recorded events. References like `@e5` come from an earlier `elements` snapshot of the same
 * loaded page, so a test that relies on one takes the snapshot first. Targets may also be CSS
 * selectors or `text=` searches.
 */
#include "AgentFixture.hpp"

namespace vorn::test {
namespace {

using Bridge = VornWebPageAgentBridge;
using AgentActionsInPage = AgentFixture;

TEST_F(AgentActionsInPage, ClickResolvesReferencesAndShowsTheRing) {
    open("/agent-chat.html");
    const auto refs = elements("all");
    // References count from 1, so index 4 holds `@e5`.
    ASSERT_EQ(refs.at(4), "@e5 [button] \"Send\"");
    // The recorder has to be in place before the first click, or that click's ring would be
    // missing from `window.rings`.
    recordHighlightRings();
    // The short form names the same reference.
    const auto clicked = call(Bridge::clickScript("@5", std::nullopt));
    EXPECT_EQ(clicked, (nlohmann::json{{"ok", true}, {"clicked", "Send"}}));
    EXPECT_EQ(pageText("window.events.join('|')"), "send clicked");
    // The given label replaces the element's own text in the badge. Its first 36 characters end
    // with the space after "and", which is why the expected text below has two spaces before
    // "fixed".
    call(Bridge::clickScript("#send", "Sending the draft now, as asked and then some more"));
    // One ring at a time, the badge cut to 36 characters.
    EXPECT_EQ(
        pageText("document.querySelectorAll('#__vornAgentHighlightRing').length < 2 ? window.rings.join('|') : ''"),
        "AI \xC2\xB7 Send fixed 2147483647|AI \xC2\xB7 Sending the draft now, as asked and  fixed 2147483647");
}

TEST_F(AgentActionsInPage, AReferenceIsStaleAfterAReload) {
    open("/agent-chat.html");
    elements("all");
    // Loading the same address again makes a new document. No snapshot follows, so `@e5` must not
    // resolve even though the same button is back.
    open("/agent-chat.html");
    EXPECT_EQ(call(Bridge::clickScript("@e5", std::nullopt)),
              (nlohmann::json{{"ok", false}, {"error", "Target not found: @e5"}}));
    EXPECT_EQ(call(Bridge::inspectTargetScript("@e5")),
              (nlohmann::json{{"ok", false}, {"found", false}, {"label", ""}}));
    // The failed click must not have reached any element of the new document.
    EXPECT_EQ(pageText("window.events.join('|')"), "");
}

TEST_F(AgentActionsInPage, ThePageCannotForgeReferences) {
    open("/agent-chat.html");
    elements("all");
    // The page plants its own map and snapshot record; the agent's world never sees them.
    pageText(
        "window.__vornRefMap = new Map([['@e5', document.getElementById('search')]]);"
        "window.__vornLastSnapshot = {url: location.href, title: 'x', elements: [], lines: []}; ''");
    // The planted map points `@e5` at the search field; getting the button's label shows that the
    // agent's own map was used.
    EXPECT_EQ(call(Bridge::inspectTargetScript("@e5")).value("label", ""), "Send >");
    // The page has not changed since `elements` ran, so the answer is "unchanged". The planted
    // record, with its title "x" and no elements, would not match the page.
    EXPECT_TRUE(call(Bridge::snapshotScript(60, 4000, "all", true)).value("unchanged", false));
}

TEST_F(AgentActionsInPage, TextTargetsPreferAnExactMatchThenTheShortestText) {
    open("/agent-text-targets.html");
    struct Case {
        const char* target;
        const char* tag;
        const char* label;
    };
    // "archive" also occurs in longer labels, but the exact match wins, whatever the case. The
    // prefix may be in capitals, and blanks around the text are ignored. "old" matches no whole
    // label, so a label containing it is taken. The last row reaches by selector a button with the
    // same label as the div that `text=pin` finds.
    const Case cases[] = {
        {"text=archive", "button", "Archive"},
        {"TEXT= Archive Chats ", "button", "Archive chats"},
        {"text=old", "button", "Archive all old chats"},
        {"text=all", "button", "Archive all old chats"},
        {"text=pin", "div", "Pin"},
        {"text=mark as READ", "a", "Mark as read"},
        {"#inner", "button", "Pin"},
    };
    for (const auto& c : cases) {
        const auto found = call(Bridge::inspectTargetScript(c.target));
        EXPECT_EQ(found, (nlohmann::json{{"ok", true}, {"found", true}, {"tag", c.tag}, {"label", c.label}}))
            << c.target;
    }
    // An unmatched text, an unknown reference, a malformed selector and an empty target must all
    // come back as a normal "not found" answer, not as a script error.
    for (const char* missing : {"text=nothing like it", "@e9", "[unclosed", ""}) {
        // The default of `true` makes an answer without a "found" field fail as well.
        EXPECT_EQ(call(Bridge::inspectTargetScript(missing)).value("found", true), false) << missing;
    }
}

TEST_F(AgentActionsInPage, FillFallsBackToTheComposerAndLeavesADraft) {
    open("/agent-chat.html");
    recordHighlightRings();
    const std::string value = "Hello \"Ada\" \\ </script> \xF0\x9F\x98\x80";
    // No snapshot was taken, so `@e99` names nothing and the text goes to the page's composer.
    const auto filled = call(Bridge::fillScript("@e99", value, std::nullopt));
    // The length counts UTF-16 units as JavaScript does: 24 up to the last space, plus 2 for the
    // emoji, makes 26.
    EXPECT_EQ(filled, (nlohmann::json{{"ok", true}, {"mode", "contenteditable"}, {"length", 26}}));
    EXPECT_EQ(pageText("document.getElementById('composer').textContent"), value);
    EXPECT_EQ(pageText("window.events.join('|')"), "input insertText");
    EXPECT_EQ(pageText("window.rings.join('|')"), "AI \xC2\xB7 Draft fixed 2147483647");
    // A second fill replaces the draft instead of appending to it; nothing was sent.
    call(Bridge::fillScript("#composer", "Second", std::nullopt));
    EXPECT_EQ(pageText("document.getElementById('composer').textContent"), "Second");
    // `indexOf` gives -1 when the list has no such entry: filling must never press the send
    // button.
    EXPECT_EQ(pageText("String(window.events.indexOf('send clicked'))"), "-1");
}

TEST_F(AgentActionsInPage, CallerTextArrivesVerbatim) {
    server.addPage("/notes.html", "<!doctype html><title>Notes</title><textarea id=\"notes\"></textarea>");
    open("/notes.html");
    // Each piece could end or alter a JavaScript string if pasted in unescaped: both quote marks,
    // the backslash, the line break, the separators U+2028 and U+2029, and the template marks.
    const std::string value = "Quote \" back\\slash\nline \xE2\x80\xA8 \xE2\x80\xA9 </script><!-- ${x} `y`";
    // The selector and the label contain quotes too, so all three arguments need the same
    // escaping.
    EXPECT_EQ(call(Bridge::fillScript("textarea[id=\"notes\"]", value, "it's \"quoted\"")).value("mode", ""),
              "textarea");
    EXPECT_EQ(pageText("document.getElementById('notes').value"), value);
}

TEST_F(AgentActionsInPage, FillWritesInputsAndRefusesOtherElements) {
    open("/agent-chat.html");
    EXPECT_EQ(call(Bridge::fillScript("#search", "ada", "Search")),
              (nlohmann::json{{"ok", true}, {"mode", "input"}, {"length", 3}}));
    EXPECT_EQ(pageText("document.getElementById('search').value"), "ada");
    // The fallback to the composer is only for targets that are not found. The select exists, so
    // it is refused and the draft is left alone.
    EXPECT_EQ(call(Bridge::fillScript("#choice", "One", std::nullopt)),
              (nlohmann::json{{"ok", false}, {"error", "Target is not an editable field (select)"}}));

    server.addPage("/plain.html", "<!doctype html><title>Plain</title><p>Nothing to type into</p>");
    open("/plain.html");
    // With neither a match nor a composer on the page, the fill reports the target as it was
    // given.
    EXPECT_EQ(call(Bridge::fillScript("text=nowhere", "x", std::nullopt)),
              (nlohmann::json{{"ok", false}, {"error", "Input element not found: text=nowhere"}}));
}

TEST_F(AgentActionsInPage, FillReachesAFrameworkControlledInput) {
    open("/agent-controlled-input.html");
    elements("all");
    EXPECT_EQ(call(Bridge::fillScript("@1", "Grace", std::nullopt)).value("mode", ""), "input");
    // Reads the state kept by the page rather than the field's value, since a value the page's
    // code never noticed would not count as filled.
    EXPECT_EQ(pageText("window.state"), "Grace");
}

TEST_F(AgentActionsInPage, PressKeyGoesToTheFocusedElement) {
    open("/agent-chat.html");
    // The key script takes no target, so focus decides which element receives the events.
    pageText("document.getElementById('search').focus(); ''");
    EXPECT_EQ(call(Bridge::pressKeyScript("Enter")), (nlohmann::json{{"ok", true}, {"key", "Enter"}}));
    EXPECT_EQ(pageText("window.events.join('|')"), "keydown Enter Enter search|keypress Enter|keyup Enter true");
}

TEST_F(AgentActionsInPage, ScrollMovesTheConversationAndReportsProgress) {
    open("/agent-chat.html");
    // 500 px of messages in a 200 px panel: 300 px of travel.
    struct Step {
        const char* direction;
        int amount;
        int progress;
    };
    // The steps build on each other. Down 150 of 300 gives 50. Up 10 then gives 23, about 70 px
    // from the top, so the panel moved about 80 px: a tiny amount is raised to a minimum step.
    // "bottom" and "top" ignore the amount, and "left" leaves the progress at 100.
    const Step steps[] = {{"down", 150, 50}, {"Up", 10, 23}, {"bottom", 0, 100}, {"left", 5000, 100}, {"top", 0, 0}};
    for (const auto& s : steps) {
        const auto result = call(Bridge::scrollScript(s.direction, s.amount));
        EXPECT_EQ(result.value("progressPercent", -1), s.progress) << s.direction;
    }
    EXPECT_EQ(call(Bridge::scrollScript("Up", 10)).value("direction", ""), "up");

    server.addPage("/short.html", "<!doctype html><title>Short</title><p>One line</p>");
    open("/short.html");
    // A page that fits its window has no travel to divide by; the progress must come out as 0.
    EXPECT_EQ(call(Bridge::scrollScript("down", 500)),
              (nlohmann::json{{"ok", true}, {"direction", "down"}, {"progressPercent", 0}}));
}

TEST_F(AgentActionsInPage, ExtractKeepsTheNewestEndOfALongConversation) {
    open("/agent-chat.html");
    EXPECT_EQ(call(Bridge::extractTextScript(2000)),
              (nlohmann::json{{"ok", true},
                              {"title", "Chat with Ada"},
                              {"url", server.url("/agent-chat.html")},
                              {"text", "Hello there\nHow are you?\nFine\nLunch at noon?\nSure"}}));

    std::string conversation;
    // Counting from 10000 keeps every number at five digits, so each line is exactly 10 characters
    // long.
    for (int i = 0; i < 3000; ++i) conversation += "<p>line " + std::to_string(10000 + i) + "</p>";
    server.addPage("/long-chat.html", "<!doctype html><title>Long</title><main>" + conversation + "</main>");
    open("/long-chat.html");
    // The 50000 asked for exceeds the 32999 characters available, so only the script's own cap can
    // shorten the text.
    const auto text = call(Bridge::extractTextScript(50000)).value("text", "");
    // 3000 lines of 10 characters and 2999 line breaks; the last 20000 characters are kept.
    EXPECT_EQ(text.size(), 20000u);
    // 12999 is the last line added; the cut falls on the oldest lines.
    EXPECT_TRUE(text.ends_with("line 12999"));
}

}  // namespace
}  // namespace vorn::test
