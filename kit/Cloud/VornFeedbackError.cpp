/*
 * Turns each reason for an unsent note into a sentence in the reader's language. The factories in
 * the header fill `limit` or `text`, and the kind decides which of the two is read here.
 */
#include "kit/Cloud/VornFeedbackError.hpp"

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/Localization/VornText.hpp"

#include <fmt/format.h>

namespace vorn {

std::string VornFeedbackError::localizedDescription(VornLanguage language) const {
    // The site's host is fixed text; it does not follow an address override.
    constexpr auto host = VornFeedbackService::siteHost;
    switch (kind) {
        case Kind::tooManyScreenshots:
            return vornCountText("You can attach up to {0} screenshots.",
                                 "En fazla {0} ekran görüntüsü ekleyebilirsiniz.", {limit}, language);
        case Kind::screenshotTooLarge:
            return vornText(fmt::format("Each screenshot must be smaller than {} MB.", limit),
                            fmt::format("Her ekran görüntüsü en fazla {} MB olabilir.", limit), language);
        case Kind::serverRejected:
            // The site's own words or the HTTP status are shown unchanged, whatever the language.
            return text;
        case Kind::networkFailure:
            // `text` goes in as an argument, not as part of the pattern, so braces inside it are
            // not taken for placeholders.
            return vornText(
                fmt::format("Could not reach {} ({}). You can open the feedback page in your browser instead.", host,
                            text),
                fmt::format("{} adresine ulaşılamadı ({}). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.", host,
                            text),
                language);
        case Kind::invalidEndpoint:
            return vornText("Feedback server address could not be resolved.",
                            "Geri bildirim sunucu adresi çözümlenemedi.", language);
        case Kind::invalidEmail:
            return vornText("Please enter a valid email address.", "Lütfen geçerli bir e-posta adresi girin.",
                            language);
        case Kind::messageTooShort:
            break;
    }
    // The 10 is written out in both texts and must match the minimum that
    // VornFeedbackService::submit checks.
    return vornText("Please write a bit more detail (at least 10 characters).",
                    "Lütfen en az 10 karakterlik kısa bir açıklama yazın.", language);
}

}  // namespace vorn
