#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// The one place that folds case, normalises, counts characters and compares text. Everything is
// UTF-8 in and out; case mapping uses the root locale so a Turkish or German process locale never
// changes the result (no dotless i surprises).
class UnicodeText {
public:
    static std::string lowercased(std::string_view text);
    static std::string uppercased(std::string_view text);
    // Full Unicode case folding, for comparisons.
    static std::string caseFolded(std::string_view text);
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
    static bool containsIgnoringCase(std::string_view haystack, std::string_view needle);
    static bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
    // What a search compares: case folded, without the characters that only steer the layout (the format characters:
    // joiners, bidi marks and isolates, soft hyphens), each space a plain one. A mark put into a shown text for its
    // layout ("(⁨30⁩ دقيقة)") hides nothing from a search typed without it.
    static std::string searchFolded(std::string_view text);

    // Canonical composition (NFC); canonically equivalent texts become byte-equal.
    static std::string nfc(std::string_view text);

    // User-perceived characters (extended grapheme clusters).
    static std::size_t graphemeCount(std::string_view text);
    // Byte offsets of every grapheme boundary, 0 and text.size() included.
    static std::vector<std::size_t> graphemeBoundaries(std::string_view text);
    // The first or last `count` characters (the whole text when it is shorter).
    static std::string_view graphemePrefix(std::string_view text, std::size_t count);
    static std::string_view graphemeSuffix(std::string_view text, std::size_t count);

    // Byte ranges [begin, end) of the words, found as ICU finds them (by its dictionaries where a script sets no
    // spaces: "一般", "と", "スリープ"); the spaces and punctuation between them are in none.
    static std::vector<std::pair<std::size_t, std::size_t>> wordRanges(std::string_view text);

    // Without Unicode white space (and line breaks) at both ends.
    static std::string_view trimmed(std::string_view text);
    // Without line breaks (LF, VT, FF, CR, NEL, LS, PS) at both ends; spaces and tabs stay.
    static std::string_view trimmedLineBreaks(std::string_view text);

    // Case-insensitive, locale-aware order in the process's default locale: <0, 0, >0.
    static int compareLocalized(std::string_view a, std::string_view b);

    static bool isValidUtf8(std::string_view text);
};

}  // namespace vorn
