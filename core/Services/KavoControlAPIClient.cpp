#include "core/Services/KavoControlAPIClient.hpp"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "core/Services/CurlLibrary.hpp"
#include "core/Services/KavoControlAPIContract.hpp"

namespace vorn {
namespace {

struct EasyDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* c) const { curl->easyCleanup(c); }
};
struct SlistDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* l) const { curl->slistFreeAll(l); }
};
struct UrlDeleter {
    const CurlLibrary* curl;
    void operator()(CURLU* u) const { curl->urlCleanup(u); }
};

size_t appendToString(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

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
    const CurlLibrary* curl = CurlLibrary::shared();
    if (!curl)
        return tl::unexpected(KavoControlAPIError{std::string(transportErrorDomain), CURLE_FAILED_INIT,
                                                  "libcurl is not available."});

    std::string address = fmt::format("http://127.0.0.1:{}{}{}", port_, path.starts_with('/') ? "" : "/", path);
    std::unique_ptr<CURLU, UrlDeleter> url(curl->url(), {curl});
    if (!url || curl->urlSet(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return tl::unexpected(clientError(400, "Invalid Control API path."));

    std::unique_ptr<CURL, EasyDeleter> easy(curl->easyInit(), {curl});
    if (!easy) return tl::unexpected(clientError(502, std::string(notReachableDescription)));
    CURL* c = easy.get();

    curl_slist* rawHeaders = curl->slistAppend(nullptr, "Content-Type: application/json");
    // The server answers at once and knows nothing of 100-continue.
    rawHeaders = curl->slistAppend(rawHeaders, "Expect:");
    if (auto token = KavoControlAPIContract::readExistingToken(baseDir_))
        rawHeaders = curl->slistAppend(rawHeaders, ("Authorization: Bearer " + *token).c_str());
    std::unique_ptr<curl_slist, SlistDeleter> headers(rawHeaders, {curl});

    const std::string methodText(method);
    std::optional<std::string> payload;
    if (body && method != "GET") payload = compactBody(*body);

    std::string received;
    char errorText[CURL_ERROR_SIZE] = {};
    const double waitSeconds = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 0;

    curl->easySetopt(c, CURLOPT_CURLU, url.get());
    // A proxy setting must never receive the bearer token.
    curl->easySetopt(c, CURLOPT_NOPROXY, "*");
    curl->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl->easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl->easySetopt(c, CURLOPT_CUSTOMREQUEST, methodText.c_str());
    if (payload) {
        curl->easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload->size()));
        curl->easySetopt(c, CURLOPT_POSTFIELDS, payload->c_str());
    }
    curl->easySetopt(c, CURLOPT_WRITEFUNCTION, appendToString);
    curl->easySetopt(c, CURLOPT_WRITEDATA, &received);
    curl->easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    // The whole call, connection included, ends by the deadline of timeout + 1 s.
    curl->easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::llround((waitSeconds + 1) * 1000)));

    const CURLcode result = curl->easyPerform(c);
    if (result == CURLE_OPERATION_TIMEDOUT)
        return tl::unexpected(clientError(502, std::string(notReachableDescription)));
    if (result != CURLE_OK) {
        std::string description = errorText[0] ? errorText : curl->easyStrerror(result);
        return tl::unexpected(KavoControlAPIError{std::string(transportErrorDomain), static_cast<long>(result),
                                                  std::move(description)});
    }

    long status = 0;
    curl->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    auto answer = answerObject(received);
    if (status >= 200 && status <= 299) return answer;
    auto error = answer.find("error");
    std::string description = error != answer.end() && error->is_string() ? error->get<std::string>()
                                                                            : fmt::format("HTTP {}", status);
    return tl::unexpected(clientError(status, std::move(description)));
}

}  // namespace vorn
