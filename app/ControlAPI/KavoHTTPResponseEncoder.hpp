#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vorn {

// Writes one Control API answer: compact JSON with sorted keys under a fixed set of headers.
class KavoHTTPResponseEncoder {
public:
    static std::string encodeHTTPResponse(int status, const nlohmann::json& payload);
    static std::string_view reasonPhrase(int status);
};

}  // namespace vorn
