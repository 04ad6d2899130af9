#pragma once

#include "app/ControlAPI/ParsedHTTPRequest.hpp"

#include <optional>
#include <string_view>

namespace vorn {

// Frames one HTTP/1.1 request from the bytes received so far; pure, so it can be fuzzed.
class KavoHTTPRequestParser {
public:
    // None while the request is incomplete: no head terminator yet, a head that is not UTF-8,
    // a request line of fewer than two words, or fewer body bytes than declared.
    static std::optional<ParsedHTTPRequest> tryParseHTTPRequest(std::string_view received);
};

}  // namespace vorn
