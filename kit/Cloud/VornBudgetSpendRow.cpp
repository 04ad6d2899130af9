/*
 * Turns an amount spent, an optional cap and an optional ratio into the text, ratio and tint of
 * one summary row. make() settles the ratio first, and both the percentage in the text and the
 * tint follow from it.
 */
#include "kit/Cloud/VornBudgetSpendRow.hpp"

#include "kit/Cloud/VornCreditsUIFormatter.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vorn {

std::int64_t VornBudgetSpendRow::percent(double ratio) {
    // Clamping lets a NaN through, and converting NaN to an integer is undefined, so it is caught
    // here.
    if (std::isnan(ratio)) return 0;
    // Clamped before the conversion, so a huge ratio from the gateway cannot overflow it.
    return static_cast<std::int64_t>(std::round(std::clamp(ratio * 100, -999.0, 999.0)));
}

VornBudgetSpendRow VornBudgetSpendRow::make(double spent, std::optional<double> limit, std::optional<double> ratio,
                                            VornLanguage language) {
    VornBudgetSpendRow row;
    // A cap of 0 or less counts as no cap, which also keeps the division below away from zero.
    row.hasCap = limit && *limit > 0;
    row.ratio = ratio ? *ratio : row.hasCap ? spent / *limit : 0;
    if (row.hasCap) {
        row.valueText = fmt::format("{} / {} ({})", VornCreditsUIFormatter::formatCredits(spent, language),
                                    VornCreditsUIFormatter::formatCreditsWithUnit(*limit, language),
                                    VornNumberFormat::of(language).percent(static_cast<double>(percent(row.ratio))));
    } else {
        row.valueText = VornTextLine(language)
                            .text(VornCreditsUIFormatter::formatCreditsWithUnit(spent, language))
                            .separator()
                            .text(vornText("No cap", "Limitsiz", language))
                            .str();
    }
    // The tint goes by the unrounded ratio: 0.996 reads as 100% but is still a warning, and danger
    // starts at exactly 1.
    row.tint = row.ratio >= 1 ? VornTone::danger : row.ratio >= 0.8 ? VornTone::warning : VornTone::success;
    return row;
}

}  // namespace vorn
