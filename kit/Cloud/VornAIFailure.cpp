/*
 * Folds the different ways a request can end into one value with a single cancellation test and a
 * single localized text. Transport errors are sorted on entry, so later readers find no
 * noHTTPAnswer among them.
 */
#include "kit/Cloud/VornAIFailure.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

VornAIFailure::VornAIFailure(VornTransportError error)
    : value_(error.kind == VornTransportError::Kind::noHTTPAnswer
                 ? decltype(value_)(VornAIClientError::of(VornAIClientError::Kind::emptyResponse))
                 : decltype(value_)(std::move(error))) {}

bool VornAIFailure::isCancelled() const {
    if (std::holds_alternative<Cancelled>(value_)) return true;
    const auto* transport = transportError();
    return transport && transport->kind == VornTransportError::Kind::cancelled;
}

std::string VornAIFailure::localizedDescription(VornLanguage language) const {
    if (const auto* client = clientError()) return client->localizedDescription(language);
    if (const auto* transport = transportError()) return transport->localizedDescription(language);
    if (const auto* work = std::get_if<BackgroundWorkError>(&value_)) return work->describe(language);
    // The other three alternatives have returned by now, so only the Cancelled marker reaches this
    // text.
    return vornText("The request was cancelled.", "İstek iptal edildi.", language);
}

}  // namespace vorn
