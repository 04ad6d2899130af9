/*
 * Starts the tool-calling loop and holds the text rules around it: reading tool calls out of a
 * model's message, wording failures for a person and summarising a call in one line. The loop
 * itself is started through VornAgentLoopRun, to which the engine adds the credits account. The
 * parsing and wording methods are static and share no state. Tool calls that cannot be read are
 * skipped or give an empty result, not an error.
 */
#include "kit/Cloud/VornAgentChatEngine.hpp"

#include "kit/Cloud/VornAgentLoopRun.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <algorithm>

namespace vorn {
namespace {

using nlohmann::json;

constexpr std::size_t summaryValueLimit = 36;

// Callers check for an object first: on an array, items() would yield the indexes as keys.
AnySendableValue::Object argumentsOf(const json& object) {
    AnySendableValue::Object arguments;
    for (const auto& [key, value] : object.items()) arguments.emplace(key, AnySendableValue::fromFoundation(value));
    return arguments;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](std::string_view needle) { return text.find(needle) != std::string::npos; });
}

}  // namespace

VornAgentChatEngine::VornAgentChatEngine(std::shared_ptr<VornAICreditsAccount> account)
    : account_(std::move(account)) {}

// The engine keeps no record of the run; the returned pointer is what the caller needs to stop it.
std::shared_ptr<Cancellation> VornAgentChatEngine::runAgentLoop(LoopRequest request, StepObserver onToolStep,
                                                                ToolExecutor executeTool, Completion completion) const {
    auto run = VornAgentLoopRun::start(std::move(request), account_, std::move(onToolStep), std::move(executeTool),
                                       std::move(completion));
    return run;
}

VornAgentChatEngine::NativeToolCalls VornAgentChatEngine::parseNativeToolCalls(const json& message) {
    NativeToolCalls parsed;
    const auto list = message.find("tool_calls");
    if (list == message.end() || !list->is_array()) return parsed;
    // One entry that is not an object discards the whole list, before raw is filled. An object
    // without a usable function name is only skipped further down, so raw can hold more entries
    // than calls.
    for (const auto& entry : *list)
        if (!entry.is_object()) return parsed;
    parsed.raw = *list;
    for (const auto& entry : *list) {
        const auto function = entry.find("function");
        if (function == entry.end() || !function->is_object()) continue;
        const auto name = function->find("name");
        if (name == function->end() || !name->is_string()) continue;
        VornAgentToolCall call;
        const auto id = entry.find("id");
        // When the id is absent or not a string, a random one stands in. It goes into the parsed
        // call only; raw keeps the entry as received.
        call.id = id != entry.end() && id->is_string() ? id->get<std::string>() : VornUUID::random().toString();
        call.name = name->get<std::string>();
        // Arguments may arrive as JSON text or as an object. Anything else, or text that does not
        // decode to an object, leaves them empty and the call is still kept.
        const auto arguments = function->find("arguments");
        if (arguments != function->end()) {
            if (arguments->is_string()) {
                const json decoded = BoundedJson::parseObject(arguments->get_ref<const std::string&>());
                if (decoded.is_object()) call.arguments = argumentsOf(decoded);
            } else if (arguments->is_object()) {
                call.arguments = argumentsOf(*arguments);
            }
        }
        parsed.calls.push_back(std::move(call));
    }
    return parsed;
}

std::optional<VornAgentToolCall> VornAgentChatEngine::parseFallbackJSONToolCall(std::string_view text) {
    const std::string_view trimmed = UnicodeText::trimmed(text);
    // Ordinary answers leave here without a JSON parse.
    if (trimmed.find("\"tool\"") == std::string_view::npos) return std::nullopt;
    std::string_view candidate;
    constexpr std::string_view opening = "```json";
    const auto open = trimmed.find(opening);
    // Without an opening fence, close takes over npos from open, so the single test below covers a
    // missing opening as well as a missing closing fence.
    const auto close = open == std::string_view::npos ? open : trimmed.find("```", open + opening.size());
    if (close != std::string_view::npos) {
        // For ```json {"tool":"x"} ``` the opening is at 0 and the closing at 21, so 21 - 0 - 7 =
        // 14 characters are cut out and trimmed to the 12 of the object.
        candidate = UnicodeText::trimmed(trimmed.substr(open + opening.size(), close - open - opening.size()));
    } else if (trimmed.starts_with('{') && trimmed.ends_with('}')) {
        candidate = trimmed;
    } else {
        return std::nullopt;
    }
    const json object = BoundedJson::parseObject(candidate);
    if (!object.is_object()) return std::nullopt;
    const auto tool = object.find("tool");
    if (tool == object.end() || !tool->is_string()) return std::nullopt;
    const std::string name(UnicodeText::trimmed(tool->get_ref<const std::string&>()));
    // A blank tool name makes the text an ordinary answer, not a call.
    if (name.empty()) return std::nullopt;
    VornAgentToolCall call;
    call.id = VornUUID::random().toString();
    call.name = name;
    const auto arguments = object.find("arguments");
    if (arguments != object.end() && arguments->is_object()) call.arguments = argumentsOf(*arguments);
    return call;
}

// The order of the tests matters: a client error brings its own text, then connection trouble is
// tried, then sign-in. A detail with both "connection refused" and "unauthorized" therefore gets
// the local-server text.
std::string VornAgentChatEngine::friendlyErrorMessage(const VornAIFailure& error, VornLanguage language) {
    if (const auto* client = error.clientError()) return client->localizedDescription(language);
    // The tests read the English words; the platform's own detail is part of that text.
    const std::string lowered = UnicodeText::lowercased(error.localizedDescription(VornLanguage::en));
    if (containsAny(lowered, {"11434", "1234", "could not connect", "connection refused"})) {
        return vornText(
            "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to Quillmere "
            "Credits in AI Settings.",
            "Yerel AI motoruna (Ollama / LM Studio) ulaşılamadı. Uygulamanın açık olduğundan emin olun "
            "veya AI Ayarları'ndan Quillmere Kredisi seçin.",
            language);
    }
    if (containsAny(lowered, {"401", "unauthorized", "invalid_api_key"})) {
        return vornText("Authentication failed. Check your Quillmere sign-in or API key in Settings → AI & MCP Agent.",
                        "Kimlik doğrulama başarısız. Ayarlar → AI & MCP Ajan bölümünden Quillmere oturumunuzu veya "
                        "API anahtarınızı kontrol edin.",
                        language);
    }
    return error.localizedDescription(language);
}

// For the name "open" with path "a.txt", token "x" and zone "b" the result is "open(path=a.txt,
// token=••••)"; zone is the third argument and is left out.
std::string VornAgentChatEngine::summarizeCall(const VornAgentToolCall& call) {
    if (call.arguments.empty()) return call.name;
    std::string summary = call.name + "(";
    std::size_t shown = 0;
    // The arguments are held sorted by key.
    for (const auto& [key, value] : call.arguments) {
        if (shown == 2) break;
        if (shown++ > 0) summary += ", ";
        std::string text;
        // The key's name alone decides, and a match anywhere in it is enough: both "accessToken"
        // and "maxTokens" are masked. This test comes before the value is read, so a masked value
        // does not enter the summary.
        if (containsAny(UnicodeText::lowercased(key), {"password", "secret", "token"})) {
            text = "••••";
        } else if (const auto plain = value.stringValue()) {
            // Length is counted in graphemes, so the cut does not split a visible character. A
            // value of 36 stays whole; one of 37 becomes its first 36 and an ellipsis.
            text = UnicodeText::graphemeCount(*plain) > summaryValueLimit
                       ? std::string(UnicodeText::graphemePrefix(*plain, summaryValueLimit)) + "…"
                       : *plain;
        } else {
            // Values that are not strings show only as an ellipsis, whatever they hold.
            text = "…";
        }
        summary += key + "=" + text;
    }
    return summary + ")";
}

}  // namespace vorn
