#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// A server's answer cut down to what a log line may hold: its markup (tags, comments, the bodies of scripts and
// style sheets) and control characters gone, its character references read ("&mdash;", "&#8212;"), white space run into
// single spaces, and at most `maximumCharacters` user-perceived characters, the last of them "…" after a cut. Empty for
// text that is not UTF-8.
class PlainTextExcerpt {
public:
    static constexpr std::size_t defaultMaximumCharacters = 200;

    static std::string of(std::string_view body, std::size_t maximumCharacters = defaultMaximumCharacters);
};

}  // namespace vorn
