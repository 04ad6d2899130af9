/*
 * Builds the short balance texts of a signed-in account from its raw micros. Credits and dollars
 * start from the same available micros but scale them differently: credits divide by the account's
 * own unit, dollars by a fixed million. The pill's label and tooltip both take their figure from
 * credits(), so they agree for the same balance and language. Nothing is kept between calls.
 */
#include "kit/Cloud/VornCreditsBalanceTexts.hpp"

#include "kit/Cloud/VornCreditsUIFormatter.hpp"
#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

#include <cmath>

namespace vorn {

// The floor of 1 keeps a zero or negative unit from dividing by zero or flipping the sign. With a
// unit of 1,000, 2,500,000 micros give 2,500 credits; with a unit of 0 they stay 2,500,000.
double VornCreditsBalanceTexts::inCredits(std::int64_t micros, std::int64_t unitMicros) {
    return static_cast<double>(micros) / static_cast<double>(unitMicros > 1 ? unitMicros : 1);
}

std::string VornCreditsBalanceTexts::credits(const VornCreditsBalance& balance, VornLanguage language) {
    return VornCreditsUIFormatter::formatCreditsWithUnit(inCredits(balance.availableMicros, balance.creditUnitMicros),
                                                         language);
}

std::string VornCreditsBalanceTexts::dollars(const VornCreditsBalance& balance, VornLanguage language) {
    // A micro is a millionth of a dollar here whatever the credit unit, so 2,500,000 gives 2.50.
    double value = static_cast<double>(balance.availableMicros) / 1'000'000.0;
    if (!std::isfinite(value) || value < 0) value = 0;
    return "≈ " + VornNumberFormat::of(language).currency(value, "USD");
}

std::optional<std::string> VornCreditsBalanceTexts::held(const VornCreditsBalance& balance, VornLanguage language) {
    if (balance.heldMicros < 1) return std::nullopt;
    VornTextLine line(language);
    // The separator leads the text because the caller puts it right after the address; without an
    // address there is nothing to part it from.
    if (balance.email && !balance.email->empty()) line.separator();
    return line.text(vornText("Held", "Bloke", language))
        .colon()
        .text(" ")
        .text(VornCreditsUIFormatter::formatCredits(inCredits(balance.heldMicros, balance.creditUnitMicros), language))
        .str();
}

std::string VornCreditsBalanceTexts::pillLabel(const std::optional<VornCreditsBalance>& balance,
                                               VornLanguage language) {
    if (balance) return credits(*balance, language);
    return vornText("Credits", "Kredi", language);
}

std::string VornCreditsBalanceTexts::pillTooltip(const std::optional<VornCreditsBalance>& balance,
                                                 const std::optional<std::string>& firstWarning,
                                                 VornLanguage language) {
    const std::string host(VornGatewayAddress::defaultPortalHost);
    if (!balance) {
        return vornText("Connect your " + host + " shared credits wallet", host + " ortak kredi cüzdanınızı bağlayın",
                        language);
    }
    VornTextLine line(language);
    // An empty address counts as a missing one, so the portal's host takes its place and the
    // separator is never left dangling.
    line.text(credits(*balance, language))
        .separator()
        .name(balance->email && !balance->email->empty() ? *balance->email : host);
    if (firstWarning) line.text(" — ").text(*firstWarning);
    return line.str();
}

}  // namespace vorn
