#pragma once

#include "kit/Cloud/VornAIBillingBalance.hpp"
#include "kit/Cloud/VornAIClientError.hpp"
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/Cloud/VornAIFailure.hpp"
#include "kit/System/Cancellation.hpp"
#include "kit/System/HttpExchange.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Sends one chat turn (a system prompt and a user prompt) to the back end of a configuration and
// returns the answer whole or as a stream of pieces. Requests run on a worker thread; every
// callback runs on the main loop. The gateway's live balance goes to `onBillingUpdate` when one
// is given, else to the credits account, before the answer is handed over.
class VornAIClient {
public:
    using BillingUpdate =
        std::function<void(std::optional<double> availableUSD, std::optional<double> creditsAvailable)>;
    using Completion = std::function<void(tl::expected<std::string, VornAIFailure>)>;
    using PieceHandler = std::function<void(const std::string& piece)>;
    // Nothing for a stream that ended normally, or was cancelled.
    using StreamFinish = std::function<void(std::optional<VornAIFailure>)>;

    // `account` may be empty when no gateway account exists: the gateway then needs a key.
    explicit VornAIClient(std::shared_ptr<VornAICreditsAccount> account, BillingUpdate onBillingUpdate = {});

    // The answer's text, trimmed. Raising the returned flag aborts the request: the completion then
    // gets the cancellation.
    std::shared_ptr<Cancellation> complete(std::string systemPrompt, std::string userPrompt, VornAIConfig config,
                                           std::optional<std::string> apiKey, Completion completion) const;
    // Pieces as their lines arrive, then the finish, exactly once. The request starts at once.
    // Raising the returned flag stops the stream: no further piece, and a finish without error.
    std::shared_ptr<Cancellation> completeStreaming(std::string systemPrompt, std::string userPrompt,
                                                    VornAIConfig config, std::optional<std::string> apiKey,
                                                    PieceHandler onPiece, StreamFinish onFinish) const;

    // The error for an answer outside 2xx: 402 gives the budget or credits case, any other status
    // `httpError` with the first 300 characters of the server's message, code or text.
    static VornAIClientError parseHTTPError(long statusCode, std::string_view data);
    // The gateway's balance: the body's "quillmere_billing" first, then the X-Quill headers.
    static VornAIBillingBalance extractBillingBalance(const HttpResponse* http, const nlohmann::json* jsonObject);
    // The balance a whole 2xx answer reports, whatever its body holds: the gateway sends its headers
    // with an answer that has no text or is no JSON object at all. Nothing for the other providers.
    // `body` is the answer's body as parsed, discarded when it is no object.
    static VornAIBillingBalance answerBillingBalance(const VornAIConfig& config, const HttpResponse& response,
                                                     const nlohmann::json& body);

    // The text of a whole answer (chat-completions, Ollama chat or generate form), untrimmed.
    static std::optional<std::string> extractNonStreamingContent(const nlohmann::json& object);
    // The text of one Ollama stream line, and of one OpenAI-style stream chunk.
    static std::optional<std::string> extractOllamaStreamDelta(const nlohmann::json& object);
    static std::optional<std::string> extractOpenAIStreamDelta(const nlohmann::json& object);

private:
    std::shared_ptr<VornAICreditsAccount> account_;
    BillingUpdate onBillingUpdate_;
};

}  // namespace vorn
