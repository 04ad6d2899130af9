/*
 * Builds a whole response as one string, head and body together. The payload is serialised first
 * because the head states its size in bytes, and every response announces that the connection
 * closes after it.
 */
#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"

#include <fmt/format.h>

namespace vorn {

// Statuses outside this list still get a phrase, so 500 is sent as "500 Error".
std::string_view KavoHTTPResponseEncoder::reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 423:
            return "Locked";
        default:
            return "Error";
    }
}

std::string KavoHTTPResponseEncoder::encodeHTTPResponse(int status, const nlohmann::json& payload) {
    std::string body;
    try {
        // nlohmann's objects keep their keys sorted; dump() is compact.
        body = payload.dump();
    } catch (const nlohmann::json::exception&) {
        // The status stays as the caller gave it; only the payload is lost.
        body = "{}";  // text that is not UTF-8 cannot be serialised
    }
    // For status 404 and {"ok":false} the length line says 12.
    return fmt::format(
               "HTTP/1.1 {} {}\r\n"
               "Content-Type: application/json; charset=utf-8\r\n"
               "Content-Length: {}\r\n"
               "Connection: close\r\n"
               "Cache-Control: no-store\r\n"
               "\r\n",
               status, reasonPhrase(status), body.size()) +
           body;
}

}  // namespace vorn
