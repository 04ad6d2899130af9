#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// HTML's character references: a name of HTML 4 and XML ("&mdash;", "&eacute;", "&apos;") or a number in decimal or
// hexadecimal ("&#8212;", "&#x2014;"), each closed by its semicolon.
class HtmlCharacterReferences {
public:
    struct Read {
        std::string character;  // in UTF-8
        std::size_t length;     // of the reference, "&" to ";"
    };

    // The character the reference that starts `text` stands for; nothing when `text` starts with none (an "&" alone,
    // an unknown name, a number that is no character).
    static std::optional<Read> at(std::string_view text);
};

}  // namespace vorn
