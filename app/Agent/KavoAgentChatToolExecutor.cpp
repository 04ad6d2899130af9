/*
 * Turns the chat model's tool calls into calls on the action driver and boils each JSON answer
 * down to a success flag, a text for the model and a mark that a person is needed. execute picks
 * the tool by name and reads its arguments leniently, so missing ones get defaults. Some tools
 * answer before execute returns, while page tools answer once the driver calls back. External
 * lookups bypass the driver: they check the address and then ask the Sprandel bridge in the
 * background.
 */
#include "app/Agent/KavoAgentChatToolExecutor.hpp"

#include "core/Services/KavoURLPolicy.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace vorn {
namespace {

using Arguments = AnySendableValue::Object;
using Answer = KavoAgentActions::Answer;

// Fixed here and not read from the arguments, so the model cannot ask for a larger page text than
// these limits allow.
constexpr int snapshotMaxNodes = 80;
constexpr int snapshotMaxTextChars = 3600;
constexpr int extractMaxChars = 6000;
constexpr int defaultFeedLimit = 20;

// The pointer leads into the caller's map and holds only as long as that map does; null means the
// key is absent.
const AnySendableValue* argument(const Arguments& arguments, const char* key) {
    const auto found = arguments.find(key);
    return found == arguments.end() ? nullptr : &found->second;
}

std::optional<std::string> textArgument(const Arguments& arguments, const char* key) {
    const auto* value = argument(arguments, key);
    return value ? value->stringValue() : std::nullopt;
}

// The fallback covers both a missing key and a value that yields no text.
std::string textArgument(const Arguments& arguments, const char* key, const std::string& fallback) {
    return textArgument(arguments, key).value_or(fallback);
}

// A missing or non-boolean member counts as false, so an answer without a proper ok is reported to
// the model as a failure.
bool flag(const Answer& answer, const char* key) {
    const auto found = answer.find(key);
    return found != answer.end() && found->is_boolean() && found->get<bool>();
}

std::optional<std::string> answerText(const Answer& answer, const char* key) {
    const auto found = answer.find(key);
    // The type is tested first because get would throw on anything but a string.
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Compact, keys sorted (the object keeps them so); anything that will not serialise as UTF-8 is "{}".
std::string json(const Answer& answer) {
    try {
        return answer.dump();
    } catch (const nlohmann::json::exception&) {
        return "{}";
    }
}

// The page actions' result: the refusal or error text for the model when there is one.
VornAgentToolResult actionResult(const Answer& answer) {
    // A refusal such as {"ok":false,"requiresHuman":true,"error":"E"} gives false, "E", true. A
    // click answered with {"ok":true,"raw":"x"} has no error, so the model gets the whole JSON as
    // text.
    return {flag(answer, "ok"), answerText(answer, "error").value_or(json(answer)), flag(answer, "requiresHuman")};
}

// For tools that read: the model gets only the named field when it is there. A failed snapshot has
// no compactText, so the whole JSON goes on, with its error inside.
VornAgentToolResult withField(const Answer& answer, const char* field) {
    return {flag(answer, "ok"), answerText(answer, field).value_or(json(answer)), false};
}

}  // namespace

KavoAgentChatToolExecutor::KavoAgentChatToolExecutor(KavoAgentActions& driver, SprandelBridge agentBrowser)
    : driver_(driver), agentBrowser_(std::move(agentBrowser)) {}

// Every branch returns, so the line at the end is reached only for names that match no tool. The
// callbacks copy done, because the driver may call them after this function has returned.
void KavoAgentChatToolExecutor::execute(const VornAgentToolCall& call, VornLanguage language, Done done) {
    const auto& name = call.name;
    const auto& args = call.arguments;
    // Left empty when the model names no service. The page tools then work on the selected or
    // first service, while the feed is not filtered.
    const auto service = textArgument(args, "service");

    if (name == "list_services") return done({true, json(driver_.servicesPayload()), false});
    if (name == "read_notification_feed") {
        const auto* unread = argument(args, "unreadOnly");
        const auto* limit = argument(args, "limit");
        const bool unreadOnly = unread ? unread->boolValue().value_or(false) : false;
        const auto count = limit ? limit->intValue().value_or(defaultFeedLimit) : defaultFeedLimit;
        // Narrowed to the range of int before the cast; the driver sets the real bounds. A limit
        // of 5000000000 becomes 2147483647 here and 100 in feedPayload.
        const int bounded = static_cast<int>(
            std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return done({true, json(driver_.feedPayload(service, unreadOnly, bounded)), false});
    }
    if (name == "switch_service") {
        const auto answer = driver_.selectService(textArgument(args, "service", ""));
        // The whole JSON goes back, so on a refusal under the lock the model sees both "locked"
        // and the reason.
        return done({flag(answer, "ok"), json(answer), false});
    }
    if (name == "snapshot") {
        const auto* diffValue = argument(args, "diff");
        const bool diff = diffValue ? diffValue->boolValue().value_or(false) : false;
        return driver_.snapshot(service, textArgument(args, "mode", "all"), snapshotMaxNodes, snapshotMaxTextChars,
                                diff, [done](Answer answer) { done(withField(answer, "compactText")); });
    }
    if (name == "extract") {
        return driver_.extractText(service, extractMaxChars,
                                   [done](Answer answer) { done(withField(answer, "text")); });
    }
    if (name == "click") {
        // The label stays optional where the target falls back to "", so the driver can tell a
        // label that was not given from an empty one.
        return driver_.click(service, textArgument(args, "target", ""), textArgument(args, "label"),
                             [done](Answer answer) { done(actionResult(answer)); });
    }
    if (name == "fill") {
        return driver_.fill(service, textArgument(args, "target", ""), textArgument(args, "value", ""),
                            [done](Answer answer) { done(actionResult(answer)); });
    }
    if (name == "press") {
        return driver_.pressKey(service, textArgument(args, "key", ""),
                                [done](Answer answer) { done(actionResult(answer)); });
    }
    if (name == "scroll") {
        return driver_.scroll(service, textArgument(args, "direction", "down"), [done](Answer answer) {
            done({flag(answer, "ok"), json(answer), false});
        });
    }
    if (name == "sprandel_lookup") return lookUpExternally(args, language, std::move(done));
    if (name == "ask_human") {
        const auto reason =
            textArgument(args, "reason")
                .value_or(vornText("Please review and confirm this step in the chat window.",
                                   "Lütfen sohbet penceresinde bu adımı kontrol edip onaylayın.", language));
        // The answer is not needed: the driver reports ok and requiresHuman in every case, which
        // is what the result below states.
        driver_.requestHuman(service, reason, sourceAgent);
        return done({true, reason, true});
    }
    // An unknown name still gets an answer, so the chat is not left waiting for a result.
    done({false, "Unknown tool: " + name, false});
}

void KavoAgentChatToolExecutor::lookUpExternally(const Arguments& arguments, VornLanguage language, Done done) {
    const auto url = textArgument(arguments, "url", "");
    // Checked before any work is started, so a refused address does not reach the bridge.
    if (!KavoURLPolicy::sanitizeServiceURL(url))
        return done({false, "Invalid https:// URL for Sprandel lookup.", false});

    // lookup stays empty when Sprandel is not running, so running has to be tested before lookup
    // is opened.
    struct Outcome {
        bool running = false;
        std::optional<tl::expected<std::string, SprandelBridgeError>> lookup;
    };
    // Shared because done is needed in two places: in the callback when the work has run, and at
    // the end of this function when it could not be started.
    auto answer = std::make_shared<Done>(std::move(done));
    // The work gets copies of the bridge and the address and does not capture this, so it does not
    // depend on the executor still being there.
    const auto started = BackgroundWork::run<Outcome>(
        [bridge = agentBrowser_, url] {
            Outcome outcome;
            // Asking for its health first lets a closed Sprandel be reported with advice to open
            // it, and no lookup is tried.
            outcome.running = bridge.checkHealth().running;
            // The address goes on exactly as the model wrote it; sanitising served only as the check.
            if (outcome.running) outcome.lookup = bridge.ephemeralWebLookup(url, lookupAgentID);
            return outcome;
        },
        [language, answer](Outcome outcome) {
            const auto& done = *answer;
            if (!outcome.running)
                return done({false,
                             vornText("Sprandel is not running on 127.0.0.1:47891. Open Sprandel to delegate external "
                                      "web lookups.",
                                      "Sprandel şu an açık değil (127.0.0.1:47891). Harici web araştırması "
                                      "için Sprandel uygulamasını açabilirsiniz.",
                                      language),
                             false});
            // The first star opens the optional, which is filled whenever running is true; what it
            // holds is either the text or the bridge's error, told here in the user's language.
            if (!*outcome.lookup) return done({false, outcome.lookup->error().localizedDescription(language), false});
            done({true, std::move(**outcome.lookup), false});
        });
    // If the work could not be started, its callback will not bring an answer, so the error is
    // reported from here.
    if (!started) (*answer)({false, started.error().describe(language), false});
}

}  // namespace vorn
