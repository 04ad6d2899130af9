#include "kit/System/CurlSupport.hpp"

#include <string>

namespace vorn {

bool CurlSupport::ensureGlobalInit() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

namespace {
// Any program that links libcurl here sets it up as it loads, on the main thread: a worker's first
// transfer must neither race another worker's set-up nor run it while the process exits and
// OpenSSL tears itself down.
[[maybe_unused]] const bool curlReadyAtLoad = CurlSupport::ensureGlobalInit();
}  // namespace

std::size_t CurlSupport::appendToString(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace vorn
