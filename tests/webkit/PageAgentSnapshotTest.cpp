/*
 * Runs the page agent bridge's scripts inside loaded web pages and checks their answers: the
 * numbered element list, the page text, the diff between two snapshots, and clicks by reference. A
 * test opens a page of the fixture server, evaluates a script there and reads the JSON it gives
 * back. Order matters within a test, because reference numbers and the state a diff compares with
 * carry over from one snapshot to the next in the same document. The expected lists follow page
 * order, so a fixture page and the strings here must change together.
 */
#include "AgentFixture.hpp"

namespace vorn::test {
namespace {

using Bridge = VornWebPageAgentBridge;
using AgentSnapshotInPage = AgentFixture;

TEST_F(AgentSnapshotInPage, ListsVisibleInteractiveElementsWithReferences) {
    open("/agent-elements.html");
    const auto result = call(Bridge::snapshotScript(60, 4000, "all", false));
    // The whole list is compared, so order, numbering and spelling all count. A typed password
    // shows as four bullets instead of its value, a label over 80 characters is cut and gets an
    // ellipsis, and quotes inside a label are not escaped. The Türkçe literal is split after \xA7
    // because a hex escape swallows every hex digit that follows, and the next letter, e, is one.
    const std::vector<std::string> expected = {
        "@e1 [button] \"Search chats\"",
        "@e2 [button] \"Settings\"",
        "@e3 [button] \"New chat\"",
        "@e4 [button] \"  raw-test-id  \"",
        "@e5 [a] \"Docs\"",
        "@e6 [input:text] \"Find a contact\"",
        "@e7 [input:text] val=\"typed\"",
        "@e8 [input:password] val=\"\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\"",
        "@e9 [input:password] \"Empty password\"",
        "@e10 [input]",
        "@e11 [textarea]",
        "@e12 [select] \"Language\" val=\"T\xC3\xBCrk\xC3\xA7"
        "e\"",
        "@e13 [button] \"Archive\" (disabled)",
        "@e14 [button] \"Mute\" (disabled)",
        "@e15 [textbox]",
        "@e16 [textbox] \"Role box\"",
        "@e17 [div] \"Focusable\"",
        "@e18 [button] \"" + std::string(80, 'A') + "\xE2\x80\xA6\"",
        "@e19 [button] \"Say \"hi\"\"",
        "@e20 [button] \"Far below\"",
    };
    // The fallback is the opposite of the expected value, so a missing key fails the test instead
    // of passing unnoticed. Other checks on flags below do the same.
    EXPECT_EQ(result.value("isDiff", true), false);
    EXPECT_EQ(result.value("nodeCount", 0), 20);
    EXPECT_EQ(result.at("elements").get<std::vector<std::string>>(), expected);
    EXPECT_EQ(result.value("title", ""), "Elements");
    // The page's own scripts see nothing of the reference map.
    EXPECT_EQ(pageText("typeof window.__vornRefMap + ' ' + typeof window.__vornLastSnapshot"), "undefined undefined");
}

TEST_F(AgentSnapshotInPage, ModesChooseTheCandidates) {
    open("/agent-elements.html");
    // Docs is @e5 in the full listing but @e1 here: numbers go to the elements a snapshot lists,
    // not to their place in the page.
    EXPECT_EQ(elements("links"), std::vector<std::string>{"@e1 [a] \"Docs\""});
    EXPECT_EQ(elements("forms").size(), 9u);     // the inputs, textarea, select and the two text boxes
    EXPECT_EQ(elements("BUTTONS").size(), 20u);  // an unknown spelling lists everything
    // Of the twenty, @e1 to @e4, @e13, @e14 and @e18 to @e20 are buttons, so disabled ones count
    // and the focusable div does not.
    EXPECT_EQ(elements("buttons").size(), 9u);
}

TEST_F(AgentSnapshotInPage, ReachesOpenShadowRootsButNotClosedOnes) {
    open("/agent-shadow.html");
    EXPECT_EQ(elements("all"), (std::vector<std::string>{"@e1 [button] \"Light\"", "@e2 [button] \"Inside open\""}));
    // A reference reaches into the shadow root.
    EXPECT_EQ(call(Bridge::clickScript("@e2", std::nullopt)).value("clicked", ""), "Inside open");
}

TEST_F(AgentSnapshotInPage, StopsAtTheNodeLimit) {
    std::string buttons;
    for (int i = 1; i <= 30; ++i) buttons += "<button>B" + std::to_string(i) + "</button>";
    server.addPage("/many.html", "<!doctype html><title>Many</title><body>" + buttons);
    open("/many.html");
    // 5 is raised to the floor of 10.
    const auto result = call(Bridge::snapshotScript(5, 4000, "all", false));
    // nodeCount tells how many elements were listed, not the thirty that the page holds.
    EXPECT_EQ(result.value("nodeCount", 0), 10);
    EXPECT_EQ(result.at("elements").back(), "@e10 [button] \"B10\"");
    // An element beyond the limit gets no reference, so the eleventh button cannot be clicked by
    // number although it is on the page.
    EXPECT_EQ(call(Bridge::clickScript("@e11", std::nullopt)).value("error", ""), "Target not found: @e11");
}

TEST_F(AgentSnapshotInPage, LongPageTextIsCutWithAMarker) {
    server.addPage("/long-text.html", "<!doctype html><title>Long</title><body><p>" + std::string(20000, 'w') + "</p>");
    open("/long-text.html");
    // The request for 50000 is larger than the 20000 characters of the page, so the cut at 16000
    // comes from the script's own ceiling. The marker is added on top of the 16000.
    const auto text = call(Bridge::snapshotScript(60, 50000, "all", false)).value("text", "");
    EXPECT_EQ(text, std::string(16000, 'w') + "\n\xE2\x80\xA6[truncated]");
}

TEST_F(AgentSnapshotInPage, DiffsReportOnlyWhatChanged) {
    open("/agent-chat.html");
    // The first diff of a page has nothing to compare with.
    const auto first = call(Bridge::snapshotScript(60, 4000, "all", true));
    EXPECT_FALSE(first.value("isDiff", true));

    const auto same = call(Bridge::snapshotScript(60, 4000, "all", true));
    EXPECT_TRUE(same.value("unchanged", false));
    // The compact form of an unchanged page is just this heading with title and address and one
    // sentence, without elements or text. The escape \xC2\xB7 is a middle dot.
    EXPECT_EQ(Bridge::formatCompactSnapshot(same.dump()), "PAGE (DIFF \xC2\xB7 UNCHANGED): Chat with Ada | " +
                                                              server.url("/agent-chat.html") +
                                                              "\nNo changes since previous snapshot.");

    // The closing '' makes the script end on a string, whatever the statements before it return.
    pageText("document.title = 'Chat with Ada (1)'; ''");
    const auto retitled = call(Bridge::snapshotScript(60, 4000, "all", true));
    // A new title alone is enough for a page to count as changed, even with no element added or
    // removed, which is why the line below reads +0/-0.
    EXPECT_FALSE(retitled.value("unchanged", true));
    EXPECT_EQ(Bridge::formatCompactSnapshot(retitled.dump()),
              "PAGE (DIFF): Chat with Ada (1) | " + server.url("/agent-chat.html") + " [total refs: 7, +0/-0]");

    pageText(
        "var b = document.createElement('button'); b.textContent = 'Call'; document.body.prepend(b);"
        "var p = document.createElement('p'); p.textContent = 'New message'; document.body.append(p); ''");
    const auto changed = call(Bridge::snapshotScript(60, 4000, "all", true));
    EXPECT_FALSE(changed.value("unchanged", true));
    // The elements that moved one place down keep their references: only the new one is news.
    EXPECT_EQ(changed.value("removedCount", -1), 0);
    // The page had seven references, so the new button takes the next free number, @e8, although
    // it now stands first in the document.
    EXPECT_EQ(changed.at("addedElements"), nlohmann::json::array({"@e8 [button] \"Call\""}));
    // Text added at both ends of the page is joined in page order, one line for each piece.
    EXPECT_EQ(changed.value("addedText", ""), "Call\nNew message");
}

TEST_F(AgentSnapshotInPage, AReferenceNamesItsOwnElementOrNothingAfterThePageRenders) {
    open("/agent-rerender.html");
    EXPECT_EQ(elements("all"), (std::vector<std::string>{"@e1 [button] \"Ada\"", "@e2 [button] \"Bob\"",
                                                         "@e3 [button] \"Cem\"", "@e4 [button] \"Change nick\""}));

    // The page builds its list anew without Ada: the items are new elements with new numbers,
    // and what stayed keeps its reference.
    pageText("render(['Bob', 'Cem']); ''");
    // Numbering goes on at @e5 and does not fill the gaps left by @e1 to @e3. The list keeps page
    // order, so the older @e4 comes last.
    EXPECT_EQ(elements("all"), (std::vector<std::string>{"@e5 [button] \"Bob\"", "@e6 [button] \"Cem\"",
                                                         "@e4 [button] \"Change nick\""}));
    // @e1 was Ada, who is gone, and @e3 was the old Cem, whose replacement is @e6. Falling back to
    // a matching label or position would click the wrong person, so both must fail, as must @3,
    // written without the e.
    for (const char* stale : {"@e1", "@e3", "@3"}) {
        EXPECT_EQ(call(Bridge::clickScript(stale, std::nullopt)).value("error", ""),
                  std::string("Target not found: ") + stale);
        EXPECT_EQ(call(Bridge::inspectTargetScript(stale)).value("found", true), false) << stale;
    }
    // The page keeps its own record of clicks. It is still empty here, so the failed calls did not
    // press some other button on the way.
    EXPECT_EQ(pageText("window.clicks.join('|')"), "");
    EXPECT_EQ(call(Bridge::clickScript("@e4", std::nullopt)).value("clicked", ""), "Change nick");
    EXPECT_EQ(call(Bridge::clickScript("@e6", std::nullopt)).value("clicked", ""), "Cem");
    EXPECT_EQ(pageText("window.clicks.join('|')"), "Change nick|Cem");

    // Moving an element keeps it and its reference; a diff then has nothing new.
    call(Bridge::snapshotScript(60, 4000, "buttons", true));
    // appendChild on an element that is already in the document moves it instead of copying it, so
    // Bob goes behind Cem as the same element.
    pageText("var list = document.getElementById('members'); list.appendChild(list.firstElementChild); ''");
    const auto moved = call(Bridge::snapshotScript(60, 4000, "buttons", true));
    // A diff compares which elements exist, not where they stand, so a new order alone counts as
    // unchanged.
    EXPECT_TRUE(moved.value("unchanged", false)) << moved.dump();
    EXPECT_EQ(elements("buttons"), (std::vector<std::string>{"@e6 [button] \"Cem\"", "@e5 [button] \"Bob\"",
                                                             "@e4 [button] \"Change nick\""}));
}

TEST_F(AgentSnapshotInPage, NewTextOfADiffKeepsItsNewestEnd) {
    server.addPage("/growing.html", "<!doctype html><title>Growing</title><body><p>first</p>");
    open("/growing.html");
    // This first call only sets the state that the diff further down compares with.
    call(Bridge::snapshotScript(60, 400, "all", true));
    pageText(
        "for (var i = 0; i < 100; i++) { var p = document.createElement('p');"
        " p.textContent = 'message ' + (1000 + i); document.body.append(p); } ''");
    const auto diff = call(Bridge::snapshotScript(60, 400, "all", true));
    const auto added = diff.value("addedText", "");
    // One hundred messages of 12 characters make at least 1200, three times the limit of 400. The
    // cut has to drop the oldest lines, since the newest message is the one a reader of a growing
    // chat needs.
    EXPECT_EQ(added.size(), 400u);
    EXPECT_TRUE(added.ends_with("message 1099"));
}

// The ring the agent draws over an element it acts on is no part of the page: the engine runs the
// ring's badge into the page's last line, which a snapshot or an extract must not read.
TEST_F(AgentSnapshotInPage, ThePageTextLeavesOutTheAgentsRing) {
    open("/agent-rerender.html");
    // The page is read in the same evaluation as the click, while its ring is certainly up.
    const auto read = [&](const std::string& before) {
        const auto raw = host.evaluate("[" + before + ", !!document.getElementById('__vornAgentHighlightRing'), " +
                                           Bridge::snapshotScript(60, 4000, "all", false) + ", " +
                                           Bridge::extractTextScript(2000) + "]",
                                       world);
        const auto results = PageJsonReader::parse(raw.value_or(""));
        // EXPECT is used because ASSERT returns without a value, which a lambda with a result
        // cannot do. The same condition is therefore tested again below before the items are read.
        EXPECT_TRUE(results && results->is_array() && results->size() == 4) << raw.value_or(raw.error());
        if (!results || !results->is_array() || results->size() != 4) return std::vector<std::string>{};
        // Each script answers with JSON text, which arrives as a string inside the outer array and
        // has to be parsed a second time.
        const auto text = [](const nlohmann::json& program) {
            return PageJsonReader::parse(program.get<std::string>())
                .value_or(nlohmann::json::object())
                .value("text", "");
        };
        return std::vector<std::string>{results->at(1).dump(), text(results->at(2)), text(results->at(3))};
    };
    const std::string pageOwnText = "Ada\nBob\nCem\nChange nick";
    // The run without a click shows what the text looks like with no ring. The run below must give
    // the same text while the ring is up, or the ring has leaked into it.
    EXPECT_EQ(read("''"), (std::vector<std::string>{"false", pageOwnText, pageOwnText}));
    EXPECT_EQ(read(Bridge::clickScript("#nick", std::nullopt)),
              (std::vector<std::string>{"true", pageOwnText, pageOwnText}));
}

TEST_F(AgentSnapshotInPage, ADiffAfterAReloadIsAFullSnapshot) {
    open("/agent-chat.html");
    call(Bridge::snapshotScript(60, 4000, "all", false));
    // Opening the address again makes a new document, so the snapshot taken before it no longer
    // serves for comparison even though address and content are the same.
    open("/agent-chat.html");
    const auto after = call(Bridge::snapshotScript(60, 4000, "all", true));
    EXPECT_FALSE(after.value("isDiff", true));
    EXPECT_EQ(after.value("nodeCount", 0), 7);
}

TEST_F(AgentSnapshotInPage, ALabelCutInsideAnEmojiArrivesReadable) {
    // JavaScript counts an emoji as two units. After 79 letters its first half is unit 80 and its
    // second half unit 81, so the cut at 80 splits it; the half that stays must arrive as U+FFFD,
    // followed by the ellipsis.
    server.addPage("/emoji.html", "<!doctype html><meta charset=utf-8><title>E</title><button aria-label=\"" +
                                      std::string(79, 'a') + "\xF0\x9F\x98\x80\">x</button>");
    open("/emoji.html");
    const auto raw = host.evaluateString(Bridge::snapshotScript(60, 4000, "all", false), world);
    ASSERT_TRUE(raw) << raw.error();
    const auto result = PageJsonReader::parse(*raw);
    ASSERT_TRUE(result) << *raw;
    EXPECT_EQ(result->at("elements").at(0), "@e1 [button] \"" + std::string(79, 'a') + "\xEF\xBF\xBD\xE2\x80\xA6\"");
}

TEST_F(AgentSnapshotInPage, AStringWithABrokenHalfIsReadThroughItsJsonForm) {
    open("/agent-chat.html");
    // The engine's plain string conversion would stop at the lone surrogate ("ok"); its JSON form
    // keeps it as an escape, which the page reader turns into U+FFFD.
    const auto json = host.evaluate("'ok\\uD83Dmore'", world);
    ASSERT_TRUE(json) << json.error();
    EXPECT_EQ(PageJsonReader::parse(*json), nlohmann::json("ok\xEF\xBF\xBDmore"));
    // evaluateString must give the same text as the parsed JSON form, with the part after the
    // broken half still there.
    EXPECT_EQ(host.evaluateString("'ok\\uD83Dmore'", world).value_or(""), "ok\xEF\xBF\xBDmore");
}

}  // namespace
}  // namespace vorn::test
