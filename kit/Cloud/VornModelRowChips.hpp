#pragma once

#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornTone.hpp"

#include <optional>
#include <string>

namespace vorn {

// A small tinted label of a model row.
struct VornModelRowChip {
    std::string text;
    VornTone tone = VornTone::textSecondary;

    bool operator==(const VornModelRowChip&) const = default;
};

// The chips a model row shows: its price tier, its memory need or download size, its capabilities.
class VornModelRowChips {
public:
    static VornModelRowChip priceTier(const VornUnifiedModelRowItem& row, VornLanguage language);
    // From the minimum memory when known, else the installed copy's size; none without either.
    static std::optional<VornModelRowChip> memory(const VornUnifiedModelRowItem& row, VornLanguage language);
    static std::optional<VornModelRowChip> capability(const VornUnifiedModelRowItem& row, VornLanguage language);
};

}  // namespace vorn
