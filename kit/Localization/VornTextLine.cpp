/*
 * Builds a line piece by piece in one string; each call appends and returns the line itself, so
 * calls chain, and str() gives the result.
 */
#include "kit/Localization/VornTextLine.hpp"

#include "kit/Localization/BidiIsolates.hpp"

namespace vorn {

VornTextLine& VornTextLine::text(std::string_view translated) {
    line_.append(translated);
    return *this;
}

VornTextLine& VornTextLine::value(std::string_view value) {
    line_.append(format_->inserted(value));
    return *this;
}

VornTextLine& VornTextLine::colon() {
    line_.append(language_ == VornLanguage::fr ? "\u00A0:" : ":");
    return *this;
}

std::string_view VornTextLine::separator(VornLanguage language) {
    return language == VornLanguage::fa ? "\u060C " : " \u00B7 ";
}

VornTextLine& VornTextLine::separator() {
    line_.append(separator(language_));
    return *this;
}

// Doesn't go through inserted() as value() does, so digits in a name stay as written.
VornTextLine& VornTextLine::name(std::string_view name) {
    if (format_->isRightToLeft())
        line_.append(BidiIsolates::isolated(name));
    else
        line_.append(name);
    return *this;
}

std::string VornTextLine::str() const {
    // The stored line stays unmarked, so more pieces can follow after a call.
    return format_->isRightToLeft() ? BidiIsolates::rightToLeftParagraphs(line_) : line_;
}

}  // namespace vorn
