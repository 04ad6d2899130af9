/*
 * Turns a configuration, an optional key and a JSON body into a ready POST request, without
 * sending it. The endpoint is checked first, then the credential is chosen by provider, and only
 * when both succeed are the timeout, headers and body filled in. Either failure comes back as an
 * error value, so a caller that holds a request need not check the key again.
 */
#include "kit/Cloud/VornAIChatExchange.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// The bearer credential of the provider: none for the local server, the user's key for an
// OpenAI-style endpoint, the key or else the saved token for the gateway.
tl::expected<std::optional<std::string>, VornAIClientError> credentialFor(const VornAIConfig& config,
                                                                          const std::optional<std::string>& apiKey,
                                                                          const VornAICreditsAccount* account) {
    // A missing key and a blank one both become an empty string here, so the branches below need a
    // single emptiness test.
    const std::string key(apiKey ? UnicodeText::trimmed(*apiKey) : std::string_view());
    switch (config.provider) {
        case VornAIProvider::ollamaLocal:
            return std::nullopt;
        case VornAIProvider::openAI:
            if (key.empty()) return tl::unexpected(VornAIClientError::of(VornAIClientError::Kind::missingAPIKey));
            return key;
        case VornAIProvider::quillmereCredits:
            // Goes on to the lookup below, where a key that was passed in wins and the saved token
            // is then not read at all.
            break;
    }
    if (!key.empty()) return key;
    auto saved = account ? account->savedToken() : std::nullopt;
    if (!saved || saved->empty()) return tl::unexpected(VornAIClientError::of(VornAIClientError::Kind::missingAPIKey));
    return saved;
}

}  // namespace

tl::expected<HttpRequest, VornAIClientError> VornAIChatExchange::makeRequest(const VornAIConfig& config,
                                                                             const std::optional<std::string>& apiKey,
                                                                             const VornAICreditsAccount* account,
                                                                             const nlohmann::json& body,
                                                                             bool streaming) {
    if (!HttpExchange::isWebURL(config.endpointURL))
        return tl::unexpected(VornAIClientError::of(VornAIClientError::Kind::invalidEndpoint));
    auto credential = credentialFor(config, apiKey, account);
    if (!credential) return tl::unexpected(credential.error());

    const bool local = config.provider == VornAIProvider::ollamaLocal;
    HttpRequest request;
    request.url = config.endpointURL;
    request.method = "POST";
    request.timeout = streaming ? streamingTimeout : requestTimeout;
    request.headers.emplace_back("Content-Type", "application/json");
    if (streaming && !local) request.headers.emplace_back("Accept", "text/event-stream");
    // The expected was checked above; the optional inside it is empty for the local server, which
    // therefore gets no Authorization header.
    if (*credential) request.headers.emplace_back("Authorization", "Bearer " + **credential);
    if (config.provider == VornAIProvider::quillmereCredits && account)
        request.headers.emplace_back("X-Quill-App", account->appHeader());
    // Text that is not valid UTF-8 goes out with replacement characters rather than failing.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return request;
}

}  // namespace vorn
