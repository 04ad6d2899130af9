/*
 * Answers questions about a failure by looking at which of the four error types its variant holds,
 * and leaves the wording to that type where it has its own.
 */
#include "kit/Cloud/VornCreditsFailure.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

bool VornCreditsFailure::is(VornCreditsError::Kind kind) const {
    const auto* error = creditsError();
    return error && error->kind == kind;
}

bool VornCreditsFailure::isCancelled() const {
    const auto* error = transportError();
    return error && error->kind == VornTransportError::Kind::cancelled;
}

std::string VornCreditsFailure::localizedDescription(VornLanguage language) const {
    if (const auto* error = creditsError()) return error->localizedDescription(language);
    if (const auto* error = transportError()) return error->localizedKind(language);
    if (const auto* refused = std::get_if<BackgroundWorkError>(&value_)) return refused->describe(language);
    // Only a decoding error is left at this point, as the variant's other three types have
    // returned above.
    return vornText("The gateway's answer could not be read.", "Geçidin yanıtı okunamadı.", language);
}

std::optional<std::string> VornCreditsFailure::detail() const {
    // A cancelled transfer skips this line, matches neither check below and so ends without
    // detail, as does a call that no worker took.
    if (const auto* error = transportError(); error && !isCancelled()) return error->detail;
    if (const auto* decoding = decodingError()) return decoding->message;
    if (const auto* error = creditsError()) return error->detail();
    return std::nullopt;
}

}  // namespace vorn
