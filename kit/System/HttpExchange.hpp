#pragma once

#include "kit/System/Cancellation.hpp"
#include "kit/System/VornTransportError.hpp"

#include <tl/expected.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    std::chrono::milliseconds timeout{30000};
    // An answer body beyond this ends the exchange with `responseTooLarge`.
    std::size_t maxBodyBytes = 8u << 20;
    bool followRedirects = false;
};

struct HttpResponse {
    long status = 0;
    std::map<std::string, std::string> headers;  // names lower-cased; a repeated header keeps its last value
    std::string body;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    // Header names match without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

// One HTTP/1.1 exchange through libcurl, blocking: it runs on a worker thread, never on the main
// loop. Loopback addresses never go through a proxy (a bearer token must not reach one); other
// addresses use the proxy that the desktop's settings or the environment name. Only http and https
// are spoken.
class HttpExchange {
public:
    // The whole answer. The cancellation (by default the current background worker's) aborts the
    // transfer as soon as it is raised.
    static tl::expected<HttpResponse, VornTransportError> perform(const HttpRequest& request,
                                                                  const Cancellation* cancellation = nullptr);

    // Hands the body to `sink` piece by piece as it arrives, with the head already read (status and
    // headers; `body` stays empty). The sink returns false to end the exchange early, which is no
    // error. The size limit counts every piece.
    using BodySink = std::function<bool(std::string_view piece, const HttpResponse& head)>;
    static tl::expected<HttpResponse, VornTransportError> stream(const HttpRequest& request, const BodySink& sink,
                                                                 const Cancellation* cancellation = nullptr);

    // True for localhost, 127.0.0.0/8 and ::1.
    static bool isLoopbackURL(const std::string& url);
    // True for an absolute http or https URL that libcurl accepts.
    static bool isWebURL(const std::string& url);
};

}  // namespace vorn
