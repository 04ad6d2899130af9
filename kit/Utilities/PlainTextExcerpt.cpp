#include "kit/Utilities/PlainTextExcerpt.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "kit/Utilities/HtmlCharacterReferences.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool startsTag(std::string_view text, std::size_t at) {
    return text[at] == '<' && at + 1 < text.size() &&
           (isAsciiLetter(text[at + 1]) || text[at + 1] == '/' || text[at + 1] == '!' || text[at + 1] == '?');
}

// The element a tag opens, in lower case, when it is one whose body is no text: a script or a style sheet.
std::string_view elementWithoutText(std::string_view tag) {
    for (const std::string_view name : {std::string_view("script"), std::string_view("style")}) {
        if (tag.size() < name.size() + 1) continue;
        if (!UnicodeText::equalsIgnoringCase(tag.substr(1, name.size()), name)) continue;
        const char after = tag.size() > name.size() + 1 ? tag[name.size() + 1] : '>';
        if (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\r')
            return name;
    }
    return {};
}

// Where the markup that starts at `at` ends: past a comment, or past a tag and, for a script or a style
// sheet, past its closing tag too.
std::size_t pastMarkup(std::string_view text, std::size_t at) {
    if (text.substr(at).starts_with("<!--")) {
        const auto end = text.find("-->", at + 4);
        return end == std::string_view::npos ? text.size() : end + 3;
    }
    const auto close = text.find('>', at);
    if (close == std::string_view::npos) return text.size();
    const auto element = elementWithoutText(text.substr(at, close + 1 - at));
    if (element.empty()) return close + 1;
    const auto body = UnicodeText::lowercased(text.substr(close + 1));
    const auto end = body.find("</" + std::string(element));
    if (end == std::string::npos) return text.size();
    const auto endClose = text.find('>', close + 1 + end);
    return endClose == std::string_view::npos ? text.size() : endClose + 1;
}

// The text without markup, character references read.
std::string withoutMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (startsTag(text, at)) {
            at = pastMarkup(text, at);
            out.push_back(' ');
            continue;
        }
        if (const auto reference = HtmlCharacterReferences::at(text.substr(at))) {
            out.append(reference->character);
            at += reference->length;
            continue;
        }
        out.push_back(text[at++]);
    }
    return out;
}

// Control characters gone, each run of white space one space, none at either end.
std::string withPlainSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    bool spacePending = false;
    for (int32_t at = 0; at < length;) {
        const int32_t begin = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) continue;
        if (u_isUWhiteSpace(c)) {
            spacePending = !out.empty();
            continue;
        }
        if (u_charType(c) == U_CONTROL_CHAR) continue;
        if (spacePending) out.push_back(' ');
        spacePending = false;
        out.append(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(at - begin)));
    }
    return out;
}

}  // namespace

std::string PlainTextExcerpt::of(std::string_view body, std::size_t maximumCharacters) {
    if (!UnicodeText::isValidUtf8(body)) return {};
    const auto plain = withPlainSpaces(withoutMarkup(body));
    if (UnicodeText::graphemePrefix(plain, maximumCharacters).size() == plain.size()) return plain;
    // The ellipsis counts among the characters kept.
    const auto kept = UnicodeText::graphemePrefix(plain, maximumCharacters > 0 ? maximumCharacters - 1 : 0);
    return std::string(UnicodeText::trimmed(kept)) + "…";
}

}  // namespace vorn
