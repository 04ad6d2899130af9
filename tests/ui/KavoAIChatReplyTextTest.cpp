// How the assistant's replies show their code, lists and addresses, and where a click on a link goes.

#include "ui/AIChatPanelFixture.hpp"

namespace vorn::test::workspace {
namespace {

// The reply's label that shows `text`.
KavoAIChatMessageText* replyText(Gtk::Widget& root, const std::string& text) {
    if (auto* label = dynamic_cast<KavoAIChatMessageText*>(&root); label && label->get_text().raw() == text)
        return label;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = replyText(*child, text)) return found;
    return nullptr;
}

// The middle of `word` as the label draws it, in the label's coordinates.
std::pair<double, double> middleOf(KavoAIChatMessageText& label, const std::string& word) {
    const auto index = static_cast<int>(label.get_text().raw().find(word) + word.size() / 2);
    const auto area = label.get_layout()->index_to_pos(index);
    int offsetX = 0;
    int offsetY = 0;
    label.get_layout_offsets(offsetX, offsetY);
    return {offsetX + (area.get_x() + area.get_width() / 2.0) / PANGO_SCALE,
            offsetY + (area.get_y() + area.get_height() / 2.0) / PANGO_SCALE};
}

// The glyphs Pango draws for the characters of `text` in the label, and how many characters those are:
// a hyphen Pango adds where it breaks a word is a glyph of no character.
std::pair<int, int> glyphsAndCharacters(KavoAIChatMessageText& label, const std::string& text) {
    const auto& shown = label.get_text().raw();
    const auto start = static_cast<int>(shown.find(text));
    const int end = start + static_cast<int>(text.size());
    int glyphs = 0;
    int characters = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(label.get_layout()->gobj());
    do {
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
        if (run && run->item->offset >= start && run->item->offset + run->item->length <= end) {
            glyphs += run->glyphs->num_glyphs;
            characters += run->item->num_chars;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return {glyphs, characters};
}

// A reply's code and addresses break over lines as written, without a hyphen that would read as part of
// them; an autolink shows its address and opens it.
TEST_F(KavoAIChatPanelViewTest, CodeAndAddressesInAReplyBreakWithoutHyphens) {
    const std::string code = "permissionModeInteractiveApprovedWithoutAnySafetyGateAtAll=false";
    const std::string address = "https://help.example/settings/assistant/permissions/interactive-approved";
    backend.answer(Reply::text("Set `" + code + "` as <" + address + "> says, or write <help@example.com>."));
    type("How?");
    const std::string shown = "Set " + code + " as " + address + " says, or write help@example.com.";
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(laidOut());
    auto* reply = replyText(*panel, shown);
    ASSERT_NE(reply, nullptr);
    ASSERT_GT(reply->get_layout()->get_line_count(), 3) << "the code and the address must break";
    for (const auto& part : {code, address}) {
        const auto [glyphs, characters] = glyphsAndCharacters(*reply, part);
        EXPECT_EQ(glyphs, characters) << part;
    }
    const auto mail = middleOf(*reply, "help@");
    EXPECT_EQ(reply->linkAt(mail.first, mail.second), "mailto:help@example.com");
    screenshot("ai-chat-reply-code-and-addresses.png");
}

// The line of the label that shows the byte at `index` of its text.
int lineOf(KavoAIChatMessageText& label, std::size_t index) {
    int line = 0;
    int x = 0;
    label.get_layout()->index_to_line_x(static_cast<int>(index), false, line, x);
    return line;
}

// A reply's list items show bullets; its bare web addresses are links that move to the next line whole
// where they would not fit, and open through the application's opener; its code is set in a face of its own.
TEST_F(KavoAIChatPanelViewTest, AReplyShowsItsListsItsBareAddressesAsWholeLinksAndItsCodeApart) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    const std::string address = "https://help.example/guide/assistant";
    std::string reply = "Run `vornkavo list` for the services:\n";
    std::string shown = "Run vornkavo list for the services:\n";
    // Items of every length up to a line, so that the address reaches the end of some line.
    for (int length = 0; length < 40; ++length) {
        const auto item = std::string(static_cast<std::size_t>(length), 'w') + " " + address;
        reply += "- " + item + "\n";
        shown += "\u2022 " + item + "\n";
    }
    reply += "1. <b>done</b> &amp; https://help.example/end.";
    shown += "1. <b>done</b> &amp; https://help.example/end.";
    backend.answer(Reply::text(reply));
    type("What is where?");
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(laidOut());
    auto* label = replyText(*panel, shown);
    ASSERT_NE(label, nullptr);
    screenshot("ai-chat-reply-lists-addresses-code.png");

    int moved = 0;
    for (auto at = shown.find(address); at != std::string::npos; at = shown.find(address, at + 1)) {
        SCOPED_TRACE(at);
        ASSERT_EQ(lineOf(*label, at), lineOf(*label, at + address.size() - 1)) << "the address breaks";
        if (lineOf(*label, at - 1) != lineOf(*label, at)) ++moved;
    }
    EXPECT_GT(moved, 0) << "no address reached the end of a line";

    // The code's run is laid out in another face than the words around it.
    const auto faceAt = [&](const std::string& text) {
        PangoLayoutIter* iter = pango_layout_get_iter(label->get_layout()->gobj());
        const auto index = static_cast<int>(shown.find(text));
        std::string family;
        do {
            const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
            if (run && run->item->offset <= index && index < run->item->offset + run->item->length) {
                PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
                family = pango_font_description_get_family(face);
                pango_font_description_free(face);
            }
        } while (family.empty() && pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
        return family;
    };
    EXPECT_NE(faceAt("vornkavo"), faceAt("services"));

    const auto [x, y] = middleOf(*label, "help.example/end");
    ASSERT_TRUE(pointer.moveToAndWait(*label, x, y));
    EXPECT_EQ(label->get_cursor()->get_name(), "pointer");
    ASSERT_TRUE(pointer.clickAndWait(*label));
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://help.example/end"}));
}

TEST_F(KavoAIChatPanelViewTest, AClickOnALinkInAReplyOpensItsWebOrMailAddressAndNothingElse) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    backend.answer(
        Reply::text("Read [the guide](https://help.example/a), [write](mailto:help@example.com), "
                    "[a file](file:///etc/passwd) or [a program](vscode://run). Plain words."));
    type("Where is help?");
    const std::string shown = "Read the guide, write, a file or a program. Plain words.";
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
    auto* reply = replyText(*panel, shown);
    ASSERT_NE(reply, nullptr);
    const auto clickOn = [&](const std::string& word) {
        SCOPED_TRACE(word);
        const auto [x, y] = middleOf(*reply, word);
        ASSERT_TRUE(pointer.moveToAndWait(*reply, x, y));
        EXPECT_EQ(reply->get_cursor()->get_name(), word == "Plain" ? "text" : "pointer");
        ASSERT_TRUE(pointer.clickAndWait(*reply));
    };
    // The label's cursor, as a character offset.
    const auto cursor = [&] {
        int start = 0;
        int end = 0;
        reply->get_selection_bounds(start, end);
        return std::pair{start, end};
    };
    for (const char* word : {"guide", "write", "file", "program"}) clickOn(word);
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://help.example/a", "mailto:help@example.com"}));
    EXPECT_EQ(cursor(), (std::pair{0, 0})) << "a click on a link leaves no text cursor in the reply";
    clickOn("Plain");
    EXPECT_EQ(urlOpener->opened.size(), 2u);
    const int plain = static_cast<int>(shown.find("Plain"));
    const auto [start, end] = cursor();
    EXPECT_EQ(start, end);
    EXPECT_TRUE(start > plain && start < plain + 5) << "a click beside the links places the cursor there";

    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.openExternalLinksInSprandel = true; });
    clickOn("guide");
    ASSERT_EQ(agentBrowserLinks->offers.size(), 1u) << "a link follows the agent browser setting";
    EXPECT_EQ(agentBrowserLinks->offers[0].url, "https://help.example/a");
    EXPECT_EQ(urlOpener->opened.size(), 2u);
}

}  // namespace
}  // namespace vorn::test::workspace
