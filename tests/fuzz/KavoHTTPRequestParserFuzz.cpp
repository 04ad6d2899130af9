// libFuzzer target: the request parser sees raw bytes from any local process.
#include "app/ControlAPI/KavoHTTPRequestParser.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto request = vorn::KavoHTTPRequestParser::tryParseHTTPRequest(bytes);
    if (!request) return 0;
    // What the router relies on: an upper-case method, lower-case header names, a body taken
    // from the input and never longer than it.
    for (char c : request->method)
        if (c >= 'a' && c <= 'z') std::abort();
    for (const auto& [name, value] : request->headers)
        for (char c : name)
            if (c >= 'A' && c <= 'Z') std::abort();
    if (request->bodyData.size() > size || bytes.find(request->bodyData) == std::string_view::npos) std::abort();
    return 0;
}
