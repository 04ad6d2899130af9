#pragma once

#include "kit/Cloud/VornCreditsError.hpp"
#include "kit/System/BackgroundWorkError.hpp"
#include "kit/System/VornTransportError.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <tl/expected.hpp>

#include <optional>
#include <string>
#include <variant>

namespace vorn {

// Why a call to the credits gateway brought no result: the credits subsystem's own error, the
// transport's (passed on unchanged), an answer that did not decode as the record it owes, or a
// call that no worker could take.
class VornCreditsFailure {
public:
    VornCreditsFailure(VornCreditsError error) : value_(std::move(error)) {}
    VornCreditsFailure(VornTransportError error) : value_(std::move(error)) {}
    VornCreditsFailure(JsonError decoding) : value_(std::move(decoding)) {}
    VornCreditsFailure(BackgroundWorkError refused) : value_(std::move(refused)) {}

    const VornCreditsError* creditsError() const { return std::get_if<VornCreditsError>(&value_); }
    const VornTransportError* transportError() const { return std::get_if<VornTransportError>(&value_); }
    const JsonError* decodingError() const { return std::get_if<JsonError>(&value_); }
    bool is(VornCreditsError::Kind kind) const;
    // The caller cancelled the transfer in flight.
    bool isCancelled() const;

    bool operator==(const VornCreditsFailure&) const = default;
    // What went wrong, in `language` alone.
    std::string localizedDescription(VornLanguage language) const;
    // The transfer library's or the decoder's own words (English), or the gateway's error status and answer, for
    // the log: nothing for the credits subsystem's other errors, whose text says it all, nor for a cancelled
    // transfer.
    std::optional<std::string> detail() const;

private:
    std::variant<VornCreditsError, VornTransportError, JsonError, BackgroundWorkError> value_;
};

template <typename T>
using VornCreditsResult = tl::expected<T, VornCreditsFailure>;

}  // namespace vorn
