#pragma once

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Where the chosen interface language is kept between runs.
class KavoLanguagePreference {
public:
    virtual ~KavoLanguagePreference() = default;

    virtual VornLanguage current() const = 0;
    // Keeps the choice and tells the rest of the process.
    virtual void choose(const VornLanguageSelection& selection) = 0;
};

}  // namespace vorn
