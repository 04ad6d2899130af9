#pragma once

#include "kit/Cloud/VornAIClientError.hpp"
#include "kit/System/BackgroundWorkError.hpp"
#include "kit/System/VornTransportError.hpp"

#include <variant>

namespace vorn {

// Why an AI request or an agent loop ended without an answer: the back end's or the client's
// error, the transport's, a request that no worker could take, or the caller's cancellation.
class VornAIFailure {
public:
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };

    VornAIFailure(VornAIClientError error) : value_(std::move(error)) {}
    // A peer that answered without HTTP is the client's empty answer; every other transport error
    // stays as it is.
    VornAIFailure(VornTransportError error);
    VornAIFailure(BackgroundWorkError error) : value_(std::move(error)) {}
    static VornAIFailure cancelled() { return VornAIFailure(Cancelled{}); }

    const VornAIClientError* clientError() const { return std::get_if<VornAIClientError>(&value_); }
    const VornTransportError* transportError() const { return std::get_if<VornTransportError>(&value_); }
    // The caller's cancellation, also when it reached the transfer in flight.
    bool isCancelled() const;

    bool operator==(const VornAIFailure&) const = default;
    std::string localizedDescription(VornLanguage language) const;

private:
    explicit VornAIFailure(Cancelled marker) : value_(marker) {}
    std::variant<VornAIClientError, VornTransportError, BackgroundWorkError, Cancelled> value_;
};

}  // namespace vorn
