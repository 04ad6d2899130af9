#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// What a note to the maker is about.
class VornFeedbackKind {
public:
    enum Case { bug, feature, newApp, general };

    constexpr VornFeedbackKind(Case value) : value_(value) {}
    static constexpr std::array<Case, 4> allCases{bug, feature, newApp, general};
    static std::optional<VornFeedbackKind> fromRawValue(std::string_view raw);

    constexpr operator Case() const { return value_; }
    std::string_view rawValue() const;
    std::string title(VornLanguage language) const;
    // The symbol's name in the kit's icon set.
    std::string_view symbolName() const;

private:
    Case value_;
};

}  // namespace vorn
