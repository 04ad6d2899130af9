#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// Why an HTTP exchange brought no answer: the connection, the time limit, the caller's
// cancellation, an answer over its size limit, a peer that answered without HTTP, or another
// failure of the transfer.
struct VornTransportError {
    enum class Kind { cannotFindHost, cannotConnect, timedOut, cancelled, responseTooLarge, noHTTPAnswer, failed };

    Kind kind = Kind::failed;
    std::string detail;  // libcurl's own words, in English

    bool operator==(const VornTransportError&) const = default;
    // What went wrong, in `language` alone: for a reader who need not read libcurl's English.
    std::string localizedKind(VornLanguage language) const;
    // The same with libcurl's words after it, where the reader acts on them (the assistant's answer).
    std::string localizedDescription(VornLanguage language) const;
};

}  // namespace vorn
