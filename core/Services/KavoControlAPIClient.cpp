/*
 * Turns one call into an HTTP request to the loopback address and its outcome into either a JSON
 * object or an error. requestSync() builds the URL, token header and body, performs the exchange,
 * and then sorts the result: transport failures first, then the status of the answer. The client
 * keeps only the port and the store directory, so calls share no state that changes.
 */
#include "core/Services/KavoControlAPIClient.hpp"

#include <cmath>

#include <fmt/format.h>

#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/System/HttpExchange.hpp"

namespace vorn {
namespace {

KavoControlAPIError clientError(long code, std::string description) {
    return {std::string(KavoControlAPIClient::errorDomain), code, std::move(description)};
}

// dump() throws on text that is not valid UTF-8; that exception ends here as an empty result.
std::optional<std::string> compactBody(const nlohmann::json& body) {
    try {
        return body.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Parsing without exceptions marks bad text as discarded. That, and valid JSON that is not an
// object, such as [1], becomes {}, so the caller can look up keys without checking the type.
nlohmann::json answerObject(const std::string& bytes) {
    auto parsed = nlohmann::json::parse(bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return nlohmann::json::object();
    return parsed;
}

}  // namespace

KavoControlAPIClient::KavoControlAPIClient(int port, std::filesystem::path baseDir)
    : port_(port), baseDir_(std::move(baseDir)) {}

tl::expected<nlohmann::json, KavoControlAPIError> KavoControlAPIClient::requestSync(
    std::string_view path, std::string_view method, const std::optional<nlohmann::json>& body,
    double timeoutSeconds) const {
    HttpRequest request;
    request.url = fmt::format("http://127.0.0.1:{}{}{}", port_, path.starts_with('/') ? "" : "/", path);
    if (!HttpExchange::isWebURL(request.url)) return tl::unexpected(clientError(400, "Invalid Control API path."));
    request.method = std::string(method);
    request.headers.emplace_back("Content-Type", "application/json");
    if (auto token = KavoControlAPIContract::readExistingToken(baseDir_))
        request.headers.emplace_back("Authorization", "Bearer " + *token);
    if (body && method != "GET") request.body = compactBody(*body);
    // The whole call, connection included, ends by the deadline of timeout + 1 s.
    const double waitSeconds = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 0;
    // 2.5 s gives 3500 ms; a negative, infinite or NaN timeout counts as 0 and still leaves 1000
    // ms.
    request.timeout = std::chrono::milliseconds(std::llround((waitSeconds + 1) * 1000));

    // A loopback address never goes through a proxy, so the bearer token cannot reach one.
    auto response = HttpExchange::perform(request);
    if (!response) {
        if (response.error().kind == VornTransportError::Kind::timedOut) {
            // An application that holds its store is running: stopped, or too busy to answer, but open.
            if (KavoApplicationStoreLock::isHeld(baseDir_))
                return tl::unexpected(clientError(
                    504, fmt::format("VornKavo is open but not answering: its Control API gave no answer within {} s.",
                                     std::llround(waitSeconds + 1))));
            // A timeout while the store is not held is reported as an application that is not
            // open.
            return tl::unexpected(clientError(502, std::string(notReachableDescription)));
        }
        return tl::unexpected(KavoControlAPIError{std::string(transportErrorDomain),
                                                  static_cast<long>(response.error().kind), response.error().detail});
    }
    auto answer = answerObject(response->body);
    if (response->isSuccess()) return answer;
    auto error = answer.find("error");
    // A 404 with {"error": "No such service"} gives code 404 and that text; without a string there
    // the text is HTTP 404.
    std::string description = error != answer.end() && error->is_string() ? error->get<std::string>()
                                                                          : fmt::format("HTTP {}", response->status);
    return tl::unexpected(clientError(response->status, std::move(description)));
}

}  // namespace vorn
