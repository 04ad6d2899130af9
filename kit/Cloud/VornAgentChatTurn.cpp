/*
 * Sends one request of the tool-calling conversation and turns the reply into text and tool calls.
 * send builds the request, waits for the response, checks its status and passes the parsed body to
 * readAnswer, which tries several reply shapes in turn. Failures travel inside the Outcome, next
 * to the billing balance taken from a successful response. Nothing is kept between calls.
 */
#include "kit/Cloud/VornAgentChatTurn.hpp"

#include "kit/Cloud/VornAIChatExchange.hpp"
#include "kit/Cloud/VornAIClient.hpp"
#include "kit/Cloud/VornAgentChatEngine.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using nlohmann::json;

// The text of a message's content: a string, or the texts of its parts joined by line feeds.
std::string contentText(const json& message) {
    const auto content = message.find("content");
    if (content == message.end()) return {};
    if (const auto* text = content->get_ptr<const std::string*>()) return *text;
    if (!content->is_array()) return {};
    std::string joined;
    // A flag, not a test for empty text: the parts "" and "b" give a line feed followed by "b".
    bool first = true;
    for (const auto& part : *content) {
        // One part that is not an object drops the whole text, even what was already joined; an
        // object without a text is merely skipped.
        if (!part.is_object()) return {};
        const auto text = part.find("text");
        if (text == part.end() || !text->is_string()) continue;
        if (!first) joined += '\n';
        joined += text->get_ref<const std::string&>();
        first = false;
    }
    return joined;
}

VornAgentChatTurn::SingleTurnResult fromMessage(const json& message) {
    VornAgentChatTurn::SingleTurnResult result;
    result.text = contentText(message);
    auto native = VornAgentChatEngine::parseNativeToolCalls(message);
    result.toolCalls = std::move(native.calls);
    result.rawToolCalls = std::move(native.raw);
    return result;
}

// Status 400 alone can mean any bad request, so the body must mention tools as well.
bool refusesTools(const HttpResponse& response) {
    return response.status == 400 && UnicodeText::lowercased(response.body).find("tool") != std::string::npos;
}

}  // namespace

VornAgentChatTurn::Outcome VornAgentChatTurn::send(const VornAgentConversation& conversation, const json& tools,
                                                   const VornAIConfig& config, const std::optional<std::string>& apiKey,
                                                   const VornAICreditsAccount* account, bool allowTools,
                                                   const Cancellation& cancellation) {
    const auto failed = [](VornAIFailure failure) { return Outcome{tl::unexpected(std::move(failure)), {}}; };
    auto request = VornAIChatExchange::makeRequest(config, apiKey, account,
                                                   conversation.requestBody(config, tools, allowTools), false);
    if (!request) return failed(request.error());
    const auto response = HttpExchange::perform(*request, &cancellation);
    if (!response) return failed(response.error());
    if (!response->isSuccess()) {
        // The model may not support tools, so the same conversation is sent again without them.
        // The second call has allowTools false and cannot enter this branch, which limits the
        // retry to one.
        if (config.provider == VornAIProvider::ollamaLocal && allowTools && refusesTools(*response))
            return send(conversation, tools, config, apiKey, account, false, cancellation);
        return failed(VornAIClient::parseHTTPError(response->status, response->body));
    }
    // If this yields no object, the lookups in readAnswer find nothing and the turn ends as an
    // empty response.
    const json object = BoundedJson::parseObject(response->body);
    // The cancelled failure is a placeholder that one of the branches below replaces. The balance
    // is read before the answer, so it is kept even when the answer turns out to be unusable.
    Outcome outcome{tl::unexpected(VornAIFailure::cancelled()),
                    VornAIClient::answerBillingBalance(config, *response, object)};
    auto answer = readAnswer(object);
    if (answer) {
        outcome.result = std::move(*answer);
    } else {
        outcome.result = tl::unexpected(VornAIFailure(answer.error()));
    }
    return outcome;
}

tl::expected<VornAgentChatTurn::SingleTurnResult, VornAIClientError> VornAgentChatTurn::readAnswer(const json& object) {
    const auto choices = object.find("choices");
    if (choices != object.end() && choices->is_array() && !choices->empty()) {
        // Only the first choice is read, but one entry that is not an object rules out the whole
        // list, and the search moves on to the top-level shapes.
        bool allObjects = true;
        for (const auto& choice : *choices) allObjects = allObjects && choice.is_object();
        if (allObjects) {
            const auto message = choices->front().find("message");
            if (message != choices->front().end() && message->is_object()) return fromMessage(*message);
        }
    }
    const auto message = object.find("message");
    if (message != object.end() && message->is_object()) return fromMessage(*message);
    const auto response = object.find("response");
    if (response != object.end() && response->is_string()) {
        SingleTurnResult result;
        result.text = response->get<std::string>();
        return result;
    }
    // Reached only when no shape matched; a message with neither text nor calls still counts as an
    // answer.
    return tl::unexpected(VornAIClientError::of(VornAIClientError::Kind::emptyResponse));
}

}  // namespace vorn
