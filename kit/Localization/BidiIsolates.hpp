#pragma once

#include <string>
#include <string_view>

namespace vorn {

// First-strong isolates (U+2068 … U+2069) that keep a left-to-right run whole inside a right-to-left
// sentence: a path, a shortcut or a product name keeps its own order, and the sentence's direction
// comes from its first strong character outside the isolates.
class BidiIsolates {
public:
    static constexpr std::string_view firstStrongIsolate = "\u2068";
    static constexpr std::string_view popDirectionalIsolate = "\u2069";
    static constexpr std::string_view rightToLeftMark = "\u200F";
    static constexpr std::string_view leftToRightMark = "\u200E";

    static std::string isolated(std::string_view text);
    // Every run of Latin-script words and digits (with what sticks to them: "~/." before, "+", "%"
    // or a closing bracket after) wrapped in an isolate; runs already isolated stay as they are.
    static std::string isolatingLatinRuns(std::string_view text);
    // Each figure kept to the right-to-left word after it ("۴ ثانیه", "۳۰ دقیقه") by a no-break space, as
    // isolatingLatinRuns keeps one to a Latin unit: a line broken between them would leave the number alone.
    static std::string keepingFiguresToTheirWords(std::string_view text);
    // A right-to-left mark before each paragraph whose first strong character is left to right: Pango
    // looks for it inside isolates too, and would lay an Arabic sentence that opens with a name out
    // from the left.
    static std::string rightToLeftParagraphs(std::string_view text);
    // The text without the marks above, for a text the user copies out of the window (a command to run).
    static std::string withoutMarks(std::string_view text);
};

}  // namespace vorn
