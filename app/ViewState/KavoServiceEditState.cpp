/*
 * Holds a service's editable values as plain texts and flags and turns them back into a record.
 * The constructor flattens missing optional texts to empty strings, and `save` turns blank ones
 * back into none. A refused save leaves one error, which `forgetMendedError` removes once the
 * field passes. Since `isValid` makes the same checks as `save`, an error cannot vanish while a
 * save would still refuse that field.
 */
#include "app/ViewState/KavoServiceEditState.hpp"

#include <cmath>

#include "core/Services/KavoURLPolicy.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

KavoServiceEditState::KavoServiceEditState(const KavoServiceInstance& service)
    : name(service.name),
      urlString(service.urlString),
      workspaceGroup(service.workspaceGroup),
      accentHex(service.accentHex),
      keepAwake(service.keepAwake),
      isMuted(service.isMuted),
      notificationsEnabled(service.notificationsEnabled),
      zoomLevel(service.zoomLevel),
      userAgentMode(service.userAgentMode),
      customUserAgent(service.customUserAgent.value_or("")),
      preferDarkColorScheme(service.preferDarkColorScheme),
      customCSS(service.customCSS.value_or("")) {}

bool KavoServiceEditState::isValid(Field field) const {
    switch (field) {
        case Field::address:
            return KavoURLPolicy::sanitizeServiceURL(urlString).has_value();
        case Field::userAgent: {
            const auto agent = UnicodeText::trimmed(customUserAgent);
            // The user agent counts only in custom mode, and even there a blank one passes. The
            // trimmed text is judged because that is the form `save` stores, so blanks around a
            // good value do no harm.
            return userAgentMode != KavoUserAgentMode::custom || agent.empty() || isValidUserAgent(agent);
        }
    }
    // Both fields return above; this line is reached only by a value outside the enumeration.
    return true;
}

bool KavoServiceEditState::forgetMendedError() {
    // Only the field of the present error is looked at, so a fault in the other field goes
    // unmentioned until the next save.
    if (!validationError || !isValid(validationError->field)) return false;
    validationError.reset();
    return true;
}

std::optional<KavoServiceInstance> KavoServiceEditState::save(const KavoServiceInstance& service,
                                                              VornLanguage language) {
    // The address is checked first: when both fields are bad, only its message appears, and the
    // user agent's turn comes with the next save.
    const auto address = KavoURLPolicy::sanitizeServiceURL(urlString);
    if (!address) {
        validationError = {Field::address,
                           vornText("Please enter a valid https:// or http:// address.",
                                    "Lütfen geçerli bir https:// veya http:// adresi girin.", language)};
        return std::nullopt;
    }
    const auto agent = UnicodeText::trimmed(customUserAgent);
    if (!isValid(Field::userAgent)) {
        validationError = {Field::userAgent, vornText("Please enter a valid user agent, such as Mozilla/5.0 (X11; "
                                                      "Linux x86_64), in plain ASCII characters.",
                                                      "Lütfen Mozilla/5.0 (X11; Linux x86_64) gibi geçerli bir "
                                                      "User-Agent girin; yalnızca ASCII karakterler kullanın.",
                                                      language)};
        return std::nullopt;
    }
    // Starting from a copy carries over the id and anything else this state does not edit, and
    // leaves the caller's `service` unchanged.
    auto record = service;
    if (const auto trimmedName = UnicodeText::trimmed(name); !trimmedName.empty()) record.name = trimmedName;
    record.urlString = address->absoluteString();
    record.workspaceGroup = UnicodeText::trimmed(workspaceGroup);
    record.accentHex = accentHex;
    record.keepAwake = keepAwake;
    record.isMuted = isMuted;
    record.notificationsEnabled = notificationsEnabled;
    record.zoomLevel = zoomLevel;
    record.userAgentMode = userAgentMode;
    // Kept whatever the mode, so a text typed earlier survives choosing Safari or Chrome.
    record.customUserAgent = agent.empty() ? std::nullopt : std::optional<std::string>(agent);
    record.preferDarkColorScheme = preferDarkColorScheme;
    // Trimming only decides whether there is any CSS at all; the text stored is the untrimmed one.
    record.customCSS = UnicodeText::trimmed(customCSS).empty() ? std::nullopt : std::optional(customCSS);
    return record;
}

std::string KavoServiceEditState::zoomPercentText(double zoomLevel, VornLanguage language) {
    // Rounding is needed because the product can fall just short of a whole number: 1.15 * 100
    // gives 114.99999999999999, which cut off would read 114.
    return VornNumberFormat::of(language).percent(std::round(zoomLevel * 100));
}

}  // namespace vorn
