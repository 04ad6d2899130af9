#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// Why a note was not sent, with its English and Turkish text.
struct VornFeedbackError {
    enum class Kind {
        tooManyScreenshots,  // `limit` screenshots at most
        screenshotTooLarge,  // each below `limit` MB
        serverRejected,      // `text`: the site's message or the HTTP status
        networkFailure,      // `text`: what went wrong on the way
        invalidEndpoint,
        invalidEmail,
        messageTooShort,
    };

    Kind kind = Kind::invalidEndpoint;
    int limit = 0;
    std::string text{};

    static VornFeedbackError tooManyScreenshots(int max) { return {Kind::tooManyScreenshots, max}; }
    static VornFeedbackError screenshotTooLarge(int maxMB) { return {Kind::screenshotTooLarge, maxMB}; }
    static VornFeedbackError serverRejected(std::string text) { return {Kind::serverRejected, 0, std::move(text)}; }
    static VornFeedbackError networkFailure(std::string text) { return {Kind::networkFailure, 0, std::move(text)}; }
    static VornFeedbackError of(Kind kind) { return {kind}; }

    bool operator==(const VornFeedbackError&) const = default;

    std::string localizedDescription(VornLanguage language) const;
};

}  // namespace vorn
