#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// The balance figures of a signed-in account, in micros.
struct VornCreditsBalance {
    std::int64_t availableMicros = 0;
    std::int64_t heldMicros = 0;
    std::int64_t creditUnitMicros = 0;  // 1 or less counts as 1
    std::optional<std::string> email;
};

// The balance as the credits pill, the wallet and the AI settings card write it.
class VornCreditsBalanceTexts {
public:
    // "2,500 cr": the available micros in credits, in the language's number style.
    static std::string credits(const VornCreditsBalance& balance, VornLanguage language);
    // "≈ $2.50", in US dollars as the language writes an amount of them ("≈ 2,50 $US"); a negative balance reads 0.
    static std::string dollars(const VornCreditsBalance& balance, VornLanguage language);
    // "Held: 3", without unit, parted from the account's address before it as the language parts a line
    // (" · Held: 3"); none below one micro.
    static std::optional<std::string> held(const VornCreditsBalance& balance, VornLanguage language);
    // The balance when signed in with a profile, else "Credits".
    static std::string pillLabel(const std::optional<VornCreditsBalance>& balance, VornLanguage language);
    // The balance, the address (or the portal's host) and the first budget warning; else the
    // invitation to connect.
    static std::string pillTooltip(const std::optional<VornCreditsBalance>& balance,
                                   const std::optional<std::string>& firstWarning, VornLanguage language);

private:
    static double inCredits(std::int64_t micros, std::int64_t unitMicros);
};

}  // namespace vorn
