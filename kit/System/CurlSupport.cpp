/*
 * Sets libcurl up once and collects response bodies.
 */
#include "kit/System/CurlSupport.hpp"

#include <string>

namespace vorn {

bool CurlSupport::ensureGlobalInit() {
    // A failure is remembered, not retried.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

std::size_t CurlSupport::appendToString(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    // Returning any other number makes libcurl abort the transfer.
    return size * count;
}

}  // namespace vorn
