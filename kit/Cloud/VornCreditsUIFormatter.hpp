#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// What a typed spending cap means: whether the text is acceptable and, when it is, the cap (none
// means no cap).
struct VornLimitInput {
    bool valid = false;
    std::optional<double> value;

    bool operator==(const VornLimitInput&) const = default;
};

// Texts of the credits views: credit amounts and sizes on disk in the reader's language, and the
// spending caps the user types and edits.
class VornCreditsUIFormatter {
public:
    // Grouped in the language's style; whole amounts and amounts of 100 or more without decimals,
    // others with one or two. A negative or non-finite amount is 0.
    static std::string formatCredits(double amount, VornLanguage language);
    // The amount with its unit's word ("2,500 cr"), which in a right-to-left language it keeps to on one line by a
    // no-break space, as a figure keeps to its word there ("2,500 رصيد").
    static std::string formatCreditsWithUnit(double amount, VornLanguage language);
    // "1.5 GB" from 2^30 bytes up, else whole "MB" of 2^20 bytes; empty for 0 or less.
    static std::string formatBytes(std::int64_t bytes, VornLanguage language);
    // Blanks are dropped and a comma is always the decimal separator; 0 and an empty text mean no cap.
    static VornLimitInput parseLimitInput(std::string_view text);
    // The cap as the user would type it: a whole number, or two decimals; empty for no cap.
    static std::string editableNumberText(std::optional<double> value);
};

}  // namespace vorn
