#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornTone.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// One spending row of the app budget summary: the credits spent against a cap, with a bar only
// when a cap is set. A ratio the gateway sends wins over spent ÷ cap.
struct VornBudgetSpendRow {
    bool hasCap = false;
    double ratio = 0;
    std::string valueText;  // "8.5 / 10 cr (85%)" or "3 cr · No cap"
    VornTone tint = VornTone::success;

    static VornBudgetSpendRow make(double spent, std::optional<double> limit, std::optional<double> ratio,
                                   VornLanguage language);
    // The ratio as a whole percentage, rounded half away from zero, within ±999.
    static std::int64_t percent(double ratio);
};

}  // namespace vorn
