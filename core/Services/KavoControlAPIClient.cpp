#include "core/Services/KavoControlAPIClient.hpp"

#include <cmath>
#include <memory>

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/System/CurlSupport.hpp"

namespace vorn {
namespace {

KavoControlAPIError clientError(long code, std::string description) {
    return {std::string(KavoControlAPIClient::errorDomain), code, std::move(description)};
}

std::optional<std::string> compactBody(const nlohmann::json& body) {
    try {
        return body.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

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
    CurlSupport::ensureGlobalInit();

    std::string address = fmt::format("http://127.0.0.1:{}{}{}", port_, path.starts_with('/') ? "" : "/", path);
    CurlSupport::Url url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return tl::unexpected(clientError(400, "Invalid Control API path."));

    CurlSupport::Easy easy(curl_easy_init());
    if (!easy) return tl::unexpected(clientError(502, std::string(notReachableDescription)));
    CURL* c = easy.get();

    curl_slist* rawHeaders = curl_slist_append(nullptr, "Content-Type: application/json");
    // The server answers at once and knows nothing of 100-continue.
    rawHeaders = curl_slist_append(rawHeaders, "Expect:");
    if (auto token = KavoControlAPIContract::readExistingToken(baseDir_))
        rawHeaders = curl_slist_append(rawHeaders, ("Authorization: Bearer " + *token).c_str());
    CurlSupport::Headers headers(rawHeaders);

    const std::string methodText(method);
    std::optional<std::string> payload;
    if (body && method != "GET") payload = compactBody(*body);

    std::string received;
    char errorText[CURL_ERROR_SIZE] = {};
    const double waitSeconds = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 0;

    curl_easy_setopt(c, CURLOPT_CURLU, url.get());
    // A proxy setting must never receive the bearer token.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, methodText.c_str());
    if (payload) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload->size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, payload->c_str());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CurlSupport::appendToString);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // The whole call, connection included, ends by the deadline of timeout + 1 s.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::llround((waitSeconds + 1) * 1000)));

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return tl::unexpected(clientError(502, std::string(notReachableDescription)));
    if (result != CURLE_OK) {
        std::string description = errorText[0] ? errorText : curl_easy_strerror(result);
        return tl::unexpected(
            KavoControlAPIError{std::string(transportErrorDomain), static_cast<long>(result), std::move(description)});
    }

    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    auto answer = answerObject(received);
    if (status >= 200 && status <= 299) return answer;
    auto error = answer.find("error");
    std::string description =
        error != answer.end() && error->is_string() ? error->get<std::string>() : fmt::format("HTTP {}", status);
    return tl::unexpected(clientError(status, std::move(description)));
}

}  // namespace vorn
