#pragma once

#include <pangomm/attrlist.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// Where a wrapped text's lines may break: between two of its words as ICU finds them, and only where Pango would
// break a line as well. ICU finds the words of the scripts that set no spaces ("エージェント") and keeps a Korean
// word's syllables together where Pango would part any two; Pango's Thai breaker knows words ICU's dictionary
// parts inside a syllable ("สิ้นสุด", "ฟีด", "โพรเซส"). The few Thai words neither holds whole (loanwords such as
// "โทเค็น", and "ความเป็นส่วนตัว") stay whole too, as do the texts a caller names (a file's name). A word keeps the
// brackets that touch it: no line ends on an opening one or starts with a closing one. Nothing is put into the text:
// search, comparison and copy see it as written.
class VornWordWraps {
public:
    using Range = std::pair<std::size_t, std::size_t>;

    // Byte ranges [begin, end) of `text` inside which no line breaks, in order and apart from each other.
    static std::vector<Range> unbrokenRanges(std::string_view text, const std::vector<std::string>& keptWhole = {});
    // Those ranges as Pango's word attributes, for a label or a layout that wraps `text`.
    static Pango::AttrList attributes(std::string_view text, const std::vector<std::string>& keptWhole = {});
};

}  // namespace vorn
