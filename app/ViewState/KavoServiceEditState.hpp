#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoUserAgentMode.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The editing copy of one service while its edit sheet is open. Nothing reaches the service until
// `save` builds the record; nothing of the copy is stored.
struct KavoServiceEditState {
    explicit KavoServiceEditState(const KavoServiceInstance& service);

    std::string name;
    std::string urlString;
    std::string workspaceGroup;
    std::uint32_t accentHex = 0;
    bool keepAwake = false;
    bool isMuted = false;
    bool notificationsEnabled = true;
    double zoomLevel = 1.0;
    KavoUserAgentMode userAgentMode = KavoUserAgentMode::safariDesktop;
    std::string customUserAgent;
    bool preferDarkColorScheme = false;
    std::string customCSS;

    // The field a refused save is about, beside which its message is shown.
    enum class Field { address, userAgent };
    struct ValidationError {
        Field field;
        std::string message;
        bool operator==(const ValidationError&) const = default;
    };
    // Set by a refused save, in the language of that moment, until its field is mended.
    std::optional<ValidationError> validationError;

    // Whether `field` as edited passes the check `save` makes of it.
    bool isValid(Field field) const;
    // Clears `validationError` once its field is valid; whether it did.
    bool forgetMendedError();

    // `service` with the edited fields: the name and group trimmed (a blank name keeps the old one),
    // the address sanitised, a blank user agent or CSS as none, the CSS otherwise as typed. Nothing,
    // with `validationError` set, when the address is no http or https address with a host, or when
    // mode custom has a user agent that the web engine would refuse.
    std::optional<KavoServiceInstance> save(const KavoServiceInstance& service, VornLanguage language);

    // The zoom as a whole percentage, halves away from zero, in the language's form: "115%", "115 %".
    static std::string zoomPercentText(double zoomLevel, VornLanguage language);
};

}  // namespace vorn
