#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// An ICU regular expression over UTF-8 text. Patterns use ICU syntax (inline flags such as (?i));
// replacement templates use $1 for the first group and a backslash to quote a literal $ or \.
class UnicodeRegex {
public:
    struct Match {
        std::string text;
        std::vector<std::optional<std::string>> groups;  // groups[0] is group 1; absent when it did not take part
    };

    // No value when the pattern does not compile.
    static std::optional<UnicodeRegex> compile(std::string_view pattern);

    std::vector<Match> findAll(std::string_view text) const;
    std::optional<Match> findFirst(std::string_view text) const;  // no value without a match
    bool matches(std::string_view text) const;                    // the whole text
    bool contains(std::string_view text) const;
    // Every match replaced by `replacementTemplate`; the text unchanged when the template is invalid.
    std::string replaceAll(std::string_view text, std::string_view replacementTemplate) const;

    UnicodeRegex(UnicodeRegex&&) noexcept;
    UnicodeRegex& operator=(UnicodeRegex&&) noexcept;
    ~UnicodeRegex();

private:
    struct Compiled;
    explicit UnicodeRegex(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace vorn
