/*
 * Turns a model row into the short tinted labels it shows. Each function tests the row's fields in
 * a fixed order and returns at the first case that fits, so the order of the tests is part of the
 * result. A price label always comes back, while the memory and capability labels can be absent.
 * Nothing is kept between calls.
 */
#include "kit/Cloud/VornModelRowChips.hpp"

#include "kit/Cloud/VornCreditsUIFormatter.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"

#include <cmath>

namespace vorn {

namespace {

// Local and router rows are settled before pricing is read, so neither needs prices.
std::string priceText(const VornUnifiedModelRowItem& row, VornLanguage language) {
    if (row.isLocal) return vornText("Free · Local", "Ücretsiz · Yerel", language);
    if (row.isManagedAutoRouter) return vornText("Smart · Economical", "Akıllı · Ekonomik", language);
    if (!row.pricing) return vornText("Credits / API", "Kredi / Anahtar", language);
    const std::optional<double> input = row.pricing->inputPer1M;
    const std::optional<double> output = row.pricing->outputPer1M;
    // A missing price counts as 0 here. With no input price and an output price of 2 the row is
    // not free, and the next line puts it in the lowest paid tier.
    if (input.value_or(0) == 0 && output.value_or(0) == 0) return vornText("Free", "Ücretsiz", language);
    if (!input || *input <= 0.35) return vornText("Very Economical", "Çok Ekonomik", language);
    // The input price alone sets the tier, and upper bounds are inclusive: 1.25 is Economical,
    // 1.26 Standard, 4.01 Premium.
    if (*input <= 1.25) return vornText("Economical", "Ekonomik", language);
    if (*input <= 4) return vornText("Standard", "Standart", language);
    return vornText("Premium", "Üst Düzey", language);
}

VornTone ramFitTone(VornAIRamFit fit) {
    switch (fit) {
        case VornAIRamFit::comfortable:
            return VornTone::success;
        case VornAIRamFit::tight:
            return VornTone::warning;
        case VornAIRamFit::exceeds:
            return VornTone::danger;
        // A cloud model needs no host memory, so it takes the neutral tone below.
        case VornAIRamFit::cloud:
            break;
    }
    return VornTone::textSecondary;
}

}  // namespace

VornModelRowChip VornModelRowChips::priceTier(const VornUnifiedModelRowItem& row, VornLanguage language) {
    return {priceText(row, language), row.isLocal ? VornTone::success : VornTone::textSecondary};
}

std::optional<VornModelRowChip> VornModelRowChips::memory(const VornUnifiedModelRowItem& row, VornLanguage language) {
    // Zero, negative, infinite and NaN figures fall through to the size. A need of 7.5 rounds to
    // "8+ GB RAM".
    if (row.minRamGb && *row.minRamGb > 0 && std::isfinite(*row.minRamGb)) {
        const auto gigabytes =
            VornNumberFormat::of(language).integer(static_cast<std::int64_t>(std::round(*row.minRamGb)));
        return VornModelRowChip{vornText(gigabytes + "+ GB RAM", gigabytes + "+ GB RAM", language),
                                ramFitTone(row.ramFit)};
    }
    if (row.localSizeBytes && *row.localSizeBytes >= 1) {
        return VornModelRowChip{VornCreditsUIFormatter::formatBytes(*row.localSizeBytes, language), VornTone::success};
    }
    return std::nullopt;
}

std::optional<VornModelRowChip> VornModelRowChips::capability(const VornUnifiedModelRowItem& row,
                                                              VornLanguage language) {
    // Tested before the single flags, or a row with both would stop at Vision.
    if (row.supportsVision && row.supportsReasoning) {
        return VornModelRowChip{vornText("Vision & Deep Thinking", "Görsel & Derin Düşünme", language),
                                VornTone::accent};
    }
    if (row.supportsVision) return VornModelRowChip{vornText("Vision", "Görsel", language), VornTone::textSecondary};
    if (row.supportsReasoning) {
        return VornModelRowChip{vornText("Deep Thinking", "Derin Düşünme", language), VornTone::accent};
    }
    return std::nullopt;
}

}  // namespace vorn
