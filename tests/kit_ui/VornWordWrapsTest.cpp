// Texts laid out by Pango at every width from narrow to wide, as a wrapping label lays them out with the word marks
// of VornWordWraps: no line starts inside a word a reader of the language takes as one, unless the word alone is wider
// than the line.
#include "kit/UI/VornWordWraps.hpp"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Utilities/UnicodeText.hpp"

namespace {

using vorn::VornWordWraps;

struct Layout {
    Layout()
        : context(pango_font_map_create_context(pango_cairo_font_map_get_default()), g_object_unref),
          layout(pango_layout_new(context.get()), g_object_unref) {}
    int width(const std::string& text) const {
        std::unique_ptr<PangoLayout, decltype(&g_object_unref)> alone(pango_layout_new(context.get()), g_object_unref);
        pango_layout_set_text(alone.get(), text.c_str(), -1);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(alone.get(), &width, &height);
        return width;
    }
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context;
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout;
};

// The words of `words` that some width from 30 to 500 points starts a line inside, though they fit on one.
std::vector<std::string> partedWords(const std::string& text, const std::vector<std::string>& words,
                                     const std::vector<std::string>& keptWhole = {}) {
    Layout shown;
    pango_layout_set_text(shown.layout.get(), text.c_str(), -1);
    pango_layout_set_wrap(shown.layout.get(), PANGO_WRAP_WORD);
    auto attributes = VornWordWraps::attributes(text, keptWhole);
    pango_layout_set_attributes(shown.layout.get(), attributes.gobj());
    std::vector<std::string> parted;
    for (int width = 30; width <= 500; width += 3) {
        pango_layout_set_width(shown.layout.get(), width * PANGO_SCALE);
        for (GSList* line = pango_layout_get_lines_readonly(shown.layout.get()); line; line = line->next) {
            const auto start = static_cast<std::size_t>(static_cast<PangoLayoutLine*>(line->data)->start_index);
            for (const auto& word : words) {
                for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
                    if (start <= at || start >= at + word.size() || shown.width(word) > width) continue;
                    parted.push_back(word + " at " + std::to_string(width));
                }
            }
        }
    }
    return parted;
}

std::vector<std::string> icuWords(const std::string& text) {
    std::vector<std::string> words;
    for (const auto& [begin, end] : vorn::UnicodeText::wordRanges(text))
        words.push_back(text.substr(begin, end - begin));
    return words;
}

// Korean parts no word between its syllables, though Pango would break between any two of them.
TEST(VornWordWrapsTest, AKoreanWordKeepsItsSyllablesTogether) {
    const std::string texts[] = {
        "활성 서비스에서 온 알림이 여기에 자동으로 표시됩니다. 알림을 클릭하면 해당 채팅으로 바로 이동합니다.",
        "파일 notification-feed.json을(를) 읽을 수 없어 보관했습니다.",
    };
    for (const auto& text : texts) EXPECT_EQ(partedWords(text, icuWords(text)), std::vector<std::string>{}) << text;
}

// Thai breaks only between words: never where ICU's dictionary alone would part a word inside a syllable ("สิ้น /
// สุด", "ฟี / ด", "แท็ / บ"), nor inside a loanword that neither dictionary holds ("โท / เค็น").
TEST(VornWordWrapsTest, ThaiBreaksNeitherInsideASyllableNorInsideALoanword) {
    const std::vector<std::string> words = {"สิ้นสุด", "ฟีด", "แท็บ", "โทเค็น", "โพรเซส", "เอเจนต์", "ความเป็นส่วนตัว", "บริการ"};
    const std::string texts[] = {
        "WebKit แยกแต่ละบริการที่ใช้งานอยู่ไว้ในโพรเซสของตัวเอง ซึ่งจะสิ้นสุดเมื่อพัก",
        "ซ่อนตัวอย่างข้อความในการแจ้งเตือนและฟีดรวม",
        "คุณสามารถปิดแท็บนี้แล้วลองเชื่อมต่ออีกครั้ง",
        "ส่งออกหรือนำเข้ารายการบริการ สี กลุ่ม และการตั้งค่าการพักได้อย่างปลอดภัย (จะไม่ส่งออกคุกกี้และโทเค็นการเข้าสู่ระบบ)",
        "การแจ้งเตือนและความเป็นส่วนตัว",
    };
    for (const auto& text : texts) EXPECT_EQ(partedWords(text, words), std::vector<std::string>{}) << text;
    // Still between words: a long Thai text takes more than one line at a narrow width.
    EXPECT_GT(VornWordWraps::unbrokenRanges(texts[0]).size(), 10u);
}

// A text the caller keeps whole stays so, also where Pango would break after its hyphen; a path breaks only at its
// separators.
TEST(VornWordWrapsTest, TextsTheCallerNamesStayWhole) {
    const std::string text =
        "The file notification-feed.json could not be read and was kept as "
        "/home/ada/.local/share/vornkavo/notification-feed.json.unreadable-20261218T061500Z.";
    const std::vector<std::string> parts = {"notification-feed.json",
                                            "home",
                                            "ada",
                                            ".local",
                                            "share",
                                            "vornkavo",
                                            "notification-feed.json.unreadable-20261218T061500Z"};
    EXPECT_NE(partedWords(text, parts), std::vector<std::string>{});  // Pango breaks after a hyphen
    EXPECT_EQ(partedWords(text, parts, parts), std::vector<std::string>{});
}

// A line never ends on an opening bracket nor starts with a closing one: the bracket goes with the word it touches
// ("Safari Desktop (" / "Recommended)" is not a way to break).
TEST(VornWordWrapsTest, BracketsStayWithTheWordsTheyTouch) {
    const struct {
        std::string text;
        std::vector<std::string> whole;
    } cases[] = {
        {"Safari Desktop (Recommended)", {"(Recommended)"}},
        {"Taslak Yaz (Önerilen) ve [beta] sürüm", {"(Önerilen)", "[beta]"}},
        {"Safari 桌面版（推荐）", {"（推荐）"}},
        {"「エージェント」を追加", {"「エージェント」"}},
        {"Safari 데스크톱 (권장)", {"(권장)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(partedWords(c.text, c.whole), std::vector<std::string>{}) << c.text;
}

TEST(VornWordWrapsTest, RangesAreInOrderApartAndNeverSplitACharacter) {
    for (const std::string text : {"", "  ", "a", "สิ้นสุดโทเค็น", "エージェントを追加", "x\xff", "(", ")(", "((a))"}) {
        std::size_t last = 0;
        for (const auto& [begin, end] : VornWordWraps::unbrokenRanges(text, {"โทเค็น"})) {
            EXPECT_LE(last, begin) << text;
            EXPECT_LT(begin, end) << text;
            EXPECT_LE(end, text.size()) << text;
            last = end;
        }
    }
}

}  // namespace
