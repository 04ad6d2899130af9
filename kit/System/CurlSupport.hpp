#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>

namespace vorn {

// What every libcurl user here shares: owning handles, a body collector, and the library's
// one-time global set-up.
struct CurlSupport {
    struct EasyDeleter {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    struct SlistDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    struct UrlDeleter {
        void operator()(CURLU* url) const { curl_url_cleanup(url); }
    };
    using Easy = std::unique_ptr<CURL, EasyDeleter>;
    using Multi = std::unique_ptr<CURLM, MultiDeleter>;
    using Headers = std::unique_ptr<curl_slist, SlistDeleter>;
    using Url = std::unique_ptr<CURLU, UrlDeleter>;

    // libcurl's set-up, done by the first call; later calls only answer whether it succeeded. A program
    // calls it on its main thread before its workers may make their first transfer, and before it exits.
    static bool ensureGlobalInit();

    // A CURLOPT_WRITEFUNCTION that appends the body to the std::string given as CURLOPT_WRITEDATA.
    static std::size_t appendToString(char* data, std::size_t size, std::size_t count, void* body);
};

}  // namespace vorn
