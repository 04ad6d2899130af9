#pragma once

// How a wrapped label's lines fall on its words: a reader's words, as ICU finds them and as a Thai reader takes
// some that ICU's dictionary parts, must each stay on one line.

#include <gtkmm/label.h>
#include <pango/pango.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn::test {

struct WordsOnLines {
    std::vector<std::string> parted;  // a word begun on one line and ended on another, though it fits on one
    bool aWordFillsALine = false;     // one word is as wide as the label: no line holds more
};

// Thai words ICU's dictionary parts inside a syllable or that neither dictionary holds whole.
inline constexpr std::array<std::string_view, 7> thaiWordsKeptWhole{"สิ้นสุด",   "ฟีด",     "แท็บ",         "โทเค็น",
                                                                    "โพรเซส", "เอเจนต์", "ความเป็นส่วนตัว"};

// Also each text of `keptWhole` in it, as it stands.
inline WordsOnLines wordsOnLines(Gtk::Label& label, const std::vector<std::string>& keptWhole = {}) {
    WordsOnLines out;
    const std::string text = label.get_text();
    PangoLayout* layout = label.get_layout()->gobj();
    const auto line = [&](std::size_t index) {
        int number = 0, x = 0;
        pango_layout_index_to_line_x(layout, static_cast<int>(index), 0, &number, &x);
        return number;
    };
    std::vector<std::pair<std::size_t, std::size_t>> words = UnicodeText::wordRanges(text);
    const auto addWhole = [&](std::string_view word) {
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            words.emplace_back(at, at + word.size());
    };
    for (const auto word : thaiWordsKeptWhole) addWhole(word);
    for (const auto& word : keptWhole) addWhole(word);
    for (const auto& [begin, end] : words) {
        const auto word = text.substr(begin, end - begin);
        int width = 0, height = 0;
        label.create_pango_layout(word)->get_pixel_size(width, height);
        const bool fillsALine = width + 1 >= label.get_width();
        out.aWordFillsALine = out.aWordFillsALine || fillsALine;
        std::size_t last = end - 1;
        while (last > begin && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
        if (line(begin) != line(last) && !fillsALine) out.parted.push_back(word);
    }
    return out;
}

// The lines of the label that end on an opening bracket or start with a closing one, each with the line before it
// ("Safari Desktop ( / Recommended)").
inline std::vector<std::string> bracketsParted(Gtk::Label& label) {
    const std::string text = label.get_text();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const auto lineBreakClass = [&](int32_t at) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        return c < 0 ? -1 : u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
    };
    std::vector<std::string> parted;
    std::int32_t previous = 0;
    for (GSList* line = pango_layout_get_lines_readonly(label.get_layout()->gobj()); line; line = line->next) {
        const auto start = static_cast<PangoLayoutLine*>(line->data)->start_index;
        if (start == 0) continue;
        auto before = start;
        do U8_BACK_1(bytes, 0, before);
        while (before > 0 && text[static_cast<std::size_t>(before)] == ' ');
        const auto first = lineBreakClass(start);
        if (lineBreakClass(before) == U_LB_OPEN_PUNCTUATION || first == U_LB_CLOSE_PUNCTUATION ||
            first == U_LB_CLOSE_PARENTHESIS)
            parted.push_back(text.substr(static_cast<std::size_t>(previous)));
        previous = start;
    }
    return parted;
}

// Whether the label wraps the one way labels wrap, with its words marked (`vornWrapAtWords`).
inline bool marksItsWords(Gtk::Label& label) {
    bool marked = false;
    for (auto& attribute : label.get_attributes().get_attributes())
        marked = marked || attribute.get_type() == static_cast<Pango::AttrType>(PANGO_ATTR_WORD);
    return marked;
}

}  // namespace vorn::test
