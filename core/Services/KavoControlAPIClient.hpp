#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

namespace vorn {

// A failed Control API call: the client's own domain with an HTTP-like code, or the transport's
// (its code is the exchange's kind of failure).
struct KavoControlAPIError {
    std::string domain;
    long code = 0;
    std::string description;
};

// One blocking call to the application's Control API on 127.0.0.1 through the shared HTTP
// exchange, with the bearer token read from the store directory before every request.
class KavoControlAPIClient {
public:
    static constexpr std::string_view errorDomain = "KavoControlAPIClient";
    static constexpr std::string_view transportErrorDomain = "HttpExchange";
    static constexpr std::string_view notReachableDescription =
        "VornKavo Control API is not reachable. Open VornKavo first.";

    KavoControlAPIClient(int port, std::filesystem::path baseDir);

    // Waits at most timeoutSeconds + 1 s. A 2xx answer gives its JSON object (an empty object when
    // the body is not one); any other status, a transport error or no answer gives the error: no answer in time
    // from an application that holds its store says it is open but not answering.
    tl::expected<nlohmann::json, KavoControlAPIError> requestSync(std::string_view path, std::string_view method,
                                                                  const std::optional<nlohmann::json>& body,
                                                                  double timeoutSeconds) const;

    int port() const { return port_; }
    const std::filesystem::path& baseDir() const { return baseDir_; }

private:
    int port_;
    std::filesystem::path baseDir_;
};

}  // namespace vorn
