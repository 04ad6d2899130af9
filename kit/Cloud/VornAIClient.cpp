/*
 * Runs a chat turn on a worker and posts its results back to the main loop. Both entry points
 * build a body, have VornAIChatExchange make the request and hand back a shared cancellation flag;
 * one path reads the whole response, the other feeds it line by line through StreamReader. The
 * static parsers pull text, balances and errors out of JSON whose shape varies between back ends,
 * and treat a missing member or one of another type as absent. The balance is delivered just
 * before the final callback, in the same posted task.
 */
#include "kit/Cloud/VornAIClient.hpp"

#include "kit/Cloud/VornAIChatExchange.hpp"
#include "kit/Cloud/VornAIStreamLines.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/PlainTextExcerpt.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <charconv>
#include <cmath>

namespace vorn {
namespace {

using nlohmann::json;
using Kind = VornAIClientError::Kind;

constexpr std::size_t messageLimit = 300;
// In bytes. It bounds both the memory held for an error body and how much of it is read on the
// streaming path.
constexpr std::size_t streamErrorBodyLimit = 8192;

// The result points into `object`, so it is valid only while that JSON lives. A missing key, a
// value of another type and a parent that is no object all give null, which lets callers chain
// fallbacks without testing types first.
const std::string* stringAt(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? found->get_ptr<const std::string*>() : nullptr;
}

// The pointer refers into the parent, as with stringAt. A null result must be tested before it is
// dereferenced, as the callers do with `nested`.
const json* objectAt(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// The first string present wins, even an empty one: for a body with "error" set to "" and "code"
// set to "x", parseHTTPError gets "" and does not reach "x".
std::optional<std::string> firstOf(std::initializer_list<const std::string*> candidates) {
    for (const auto* candidate : candidates)
        if (candidate) return *candidate;
    return std::nullopt;
}

// A number, true or false, or a numeric text; nothing that is infinite or not a number.
std::optional<double> parseFiniteDouble(const json* value) {
    if (!value) return std::nullopt;
    std::optional<double> number;
    if (value->is_boolean()) {
        number = value->get<bool>() ? 1.0 : 0.0;
    } else if (value->is_number()) {
        number = value->get<double>();
    } else if (const auto* text = value->get_ptr<const std::string*>()) {
        std::string_view digits = UnicodeText::trimmed(*text);
        // from_chars accepts a minus sign but no plus, so "+2.5" must lose its sign first to give
        // 2.5.
        if (digits.starts_with('+')) digits.remove_prefix(1);
        double parsed = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        // The whole text has to be consumed: "12.5" counts, while "12.5 USD" leaves " USD" over
        // and gives nothing.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) number = parsed;
    }
    // Needed for texts as well, since from_chars reads "inf" and "nan" without reporting an error.
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

std::optional<double> headerNumber(const HttpResponse* http, std::string_view name) {
    if (!http) return std::nullopt;
    const auto value = http->header(name);
    if (!value) return std::nullopt;
    // Wrapped as a JSON string so that a header goes through the same parsing as a textual member
    // of the body.
    const json text = *value;
    return parseFiniteDouble(&text);
}

// The "text" strings of a list of content parts, when every element is an object.
std::optional<std::string> joinedParts(const json& content, std::string_view separator) {
    if (!content.is_array()) return std::nullopt;
    std::string joined;
    bool first = true;
    for (const auto& part : content) {
        if (!part.is_object()) return std::nullopt;
        const auto* text = stringAt(part, "text");
        // An object without a "text" string is passed over and does not reject the list. A list
        // with no text at all therefore gives an empty string, not nothing, and callers have to
        // test for both.
        if (!text) continue;
        // A flag rather than a test for an empty `joined`: an empty first part still gets its
        // separator, so "" and "b" with a line break give a line break followed by "b".
        if (!first) joined.append(separator);
        joined.append(*text);
        first = false;
    }
    return joined;
}

json chatBody(const std::string& systemPrompt, const std::string& userPrompt, const VornAIConfig& config,
              bool streaming) {
    json body{{"model", config.model},
              {"messages", json::array({json{{"role", "system"}, {"content", systemPrompt}},
                                        json{{"role", "user"}, {"content", userPrompt}}})}};
    // Ollama streams unless told otherwise; the OpenAI form streams only when asked.
    if (streaming || config.provider == VornAIProvider::ollamaLocal) body["stream"] = streaming;
    return body;
}

// The balance goes where the caller said, else to the credits account; on the main loop.
struct BillingTarget {
    std::shared_ptr<VornAICreditsAccount> account;
    VornAIClient::BillingUpdate onBillingUpdate;

    void deliver(const VornAIBillingBalance& balance) const {
        // A request that reported no balance ends here, so neither the callback nor the account
        // hears of it.
        if (balance.isEmpty()) return;
        if (onBillingUpdate) {
            onBillingUpdate(balance.availableUSD, balance.creditsAvailable);
        } else if (account) {
            account->applyLiveBillingBalance(balance.availableUSD, balance.creditsAvailable);
        }
    }
};

// Text and balance are kept apart because an answer without usable text can still report a
// balance.
struct WholeAnswer {
    // A placeholder until the outcome is known; each return of fetchWholeAnswer sets `text` first.
    tl::expected<std::string, VornAIFailure> text = tl::unexpected(VornAIFailure::cancelled());
    VornAIBillingBalance balance;
};

// Each step that fails stores its error in `text` and returns. The balance is read only once the
// status is known to be a success, so the earlier returns leave it empty.
WholeAnswer fetchWholeAnswer(const std::string& systemPrompt, const std::string& userPrompt, const VornAIConfig& config,
                             const std::optional<std::string>& apiKey, const VornAICreditsAccount* account,
                             const Cancellation& cancellation) {
    WholeAnswer answer;
    auto request = VornAIChatExchange::makeRequest(config, apiKey, account,
                                                   chatBody(systemPrompt, userPrompt, config, false), false);
    if (!request) {
        answer.text = tl::unexpected(VornAIFailure(request.error()));
        return answer;
    }
    auto response = HttpExchange::perform(*request, &cancellation);
    if (!response) {
        answer.text = tl::unexpected(VornAIFailure(response.error()));
        return answer;
    }
    if (!response->isSuccess()) {
        answer.text = tl::unexpected(VornAIFailure(VornAIClient::parseHTTPError(response->status, response->body)));
        return answer;
    }
    const json object = BoundedJson::parseObject(response->body);
    // Taken before the text is looked for, so an answer that ends as emptyResponse still updates
    // the balance.
    answer.balance = VornAIClient::answerBillingBalance(config, *response, object);
    // An answer that is no JSON object carries no usable text either.
    const auto text = object.is_object() ? VornAIClient::extractNonStreamingContent(object) : std::nullopt;
    if (!text) {
        answer.text = tl::unexpected(VornAIFailure(VornAIClientError::of(Kind::emptyResponse)));
        return answer;
    }
    answer.text = std::string(UnicodeText::trimmed(*text));
    return answer;
}

// One streamed answer on its worker: lines become pieces posted to the main loop.
class StreamReader {
public:
    StreamReader(VornAIConfig config, std::shared_ptr<Cancellation> cancellation, VornAIClient::PieceHandler onPiece)
        : config_(std::move(config)), cancellation_(std::move(cancellation)), onPiece_(std::move(onPiece)) {}

    // Nothing when the stream ended normally (or was cancelled); else why it failed.
    std::optional<VornAIFailure> read(const HttpRequest& request) {
        // Gets each piece of the body together with the response head, and returns false to stop
        // the transfer. The status decides whether the bytes are error text to keep or lines to
        // parse.
        const HttpExchange::BodySink sink = [this](std::string_view piece, const HttpResponse& head) {
            if (!head.isSuccess()) {
                // Keeps only what still fits: with 8000 bytes held, a piece of 500 adds 192 and
                // the sink then returns false. The subtraction cannot wrap, because the buffer
                // never grows past the limit.
                errorBody_.append(piece.substr(0, streamErrorBodyLimit - errorBody_.size()));
                return errorBody_.size() < streamErrorBodyLimit;
            }
            return lines_.feed(piece, [this](std::string_view line) { return handleLine(line); }) &&
                   !cancellation_->isCancelled();
        };
        auto head = HttpExchange::stream(request, sink, cancellation_.get());
        // Tested before the head, since an aborted transfer may also come back as an error, and a
        // cancellation must not be reported as a failure.
        if (cancellation_->isCancelled()) return std::nullopt;
        if (!head) return VornAIFailure(head.error());
        if (!head->isSuccess()) return VornAIFailure(VornAIClient::parseHTTPError(head->status, errorBody_));
        if (lines_.overflowed())
            return VornAIFailure(VornTransportError{VornTransportError::Kind::responseTooLarge, "stream line"});
        // Gives a last line without a line break its turn. After an end marker this is skipped, so
        // nothing behind the marker is handled.
        if (!finished_) lines_.finish([this](std::string_view line) { return handleLine(line); });
        if (config_.provider == VornAIProvider::quillmereCredits) {
            // Values from the chunks win over those of the head.
            const auto fromHead = VornAIClient::extractBillingBalance(&*head, nullptr);
            // Each member is filled in on its own, so the dollar amount may come from a chunk
            // while the credits come from a header.
            if (!balance_.availableUSD) balance_.availableUSD = fromHead.availableUSD;
            if (!balance_.creditsAvailable) balance_.creditsAvailable = fromHead.creditsAvailable;
        }
        return std::nullopt;
    }

    const VornAIBillingBalance& balance() const { return balance_; }

private:
    // Returns false to stop reading, on cancellation or at the end of the answer. Blank lines and
    // lines that hold no JSON object return true, so a single odd line does not end the stream.
    bool handleLine(std::string_view raw) {
        if (cancellation_->isCancelled()) return false;
        const std::string_view line = UnicodeText::trimmed(raw);
        if (line.empty()) return true;
        // Ollama sends one bare JSON object per line, without the "data:" framing of server-sent
        // events.
        if (config_.provider == VornAIProvider::ollamaLocal) {
            const json object = BoundedJson::parseObject(line);
            if (!object.is_object()) return true;
            // Handed on before "done" is looked at, so text in the closing object is not lost.
            yield(VornAIClient::extractOllamaStreamDelta(object));
            const auto done = object.find("done");
            // Holds only for the JSON value true; a missing "done", or the text "true", keeps the
            // stream going.
            finished_ = done != object.end() && *done == true;
            return !finished_;
        }
        std::string_view payload;
        if (line.starts_with(':') || line.starts_with("event:") || line.starts_with("id:") ||
            line.starts_with("retry:")) {
            return true;
        } else if (line.starts_with("data:")) {
            // Five is the length of "data:". The space after it is optional in server-sent events,
            // and trimming makes both spellings give the same payload.
            payload = UnicodeText::trimmed(line.substr(5));
        } else if (line.starts_with('{')) {
            // An object without the prefix is accepted as well, such as a back end's whole answer
            // on one line, whose message text extractOpenAIStreamDelta can read.
            payload = line;
        } else {
            return true;
        }
        // The marker is not JSON, so it has to be recognised before the parse, which would skip it
        // like any unreadable chunk.
        if (payload == "[DONE]") {
            finished_ = true;
            return false;
        }
        const json object = BoundedJson::parseObject(payload);
        if (!object.is_object()) return true;
        if (config_.provider == VornAIProvider::quillmereCredits) {
            const auto chunk = VornAIClient::extractBillingBalance(nullptr, &object);
            // A chunk replaces only the members it reports. If one chunk gives both and a later
            // one only the credits, the earlier dollar amount stays.
            if (chunk.availableUSD) balance_.availableUSD = chunk.availableUSD;
            if (chunk.creditsAvailable) balance_.creditsAvailable = chunk.creditsAvailable;
        }
        yield(VornAIClient::extractOpenAIStreamDelta(object));
        return true;
    }

    void yield(const std::optional<std::string>& text) {
        if (!text || text->empty()) return;
        // Everything is captured by value, because the posted task may run after this reader has
        // been destroyed.
        BackgroundWork::deliver([cancellation = cancellation_, onPiece = onPiece_, piece = *text] {
            // Tested again on the main loop: a piece posted before the flag was raised may still
            // be waiting, and must not reach the handler afterwards.
            if (!cancellation->isCancelled()) onPiece(piece);
        });
    }

    VornAIConfig config_;
    std::shared_ptr<Cancellation> cancellation_;
    VornAIClient::PieceHandler onPiece_;
    VornAIStreamLines lines_;
    std::string errorBody_;
    VornAIBillingBalance balance_;
    bool finished_ = false;
};

}  // namespace

VornAIClient::VornAIClient(std::shared_ptr<VornAICreditsAccount> account, BillingUpdate onBillingUpdate)
    : account_(std::move(account)), onBillingUpdate_(std::move(onBillingUpdate)) {}

std::shared_ptr<Cancellation> VornAIClient::complete(std::string systemPrompt, std::string userPrompt,
                                                     VornAIConfig config, std::optional<std::string> apiKey,
                                                     Completion completion) const {
    auto cancellation = std::make_shared<Cancellation>();
    // Shared so that the worker's task and the failed start below can both hold the one callback.
    auto finish = std::make_shared<Completion>(std::move(completion));
    // The task owns all it uses, and `target` holds its own copies of the account pointer and the
    // callback, so a running request does not depend on this client staying alive.
    const auto started = BackgroundWork::start(
        [systemPrompt = std::move(systemPrompt), userPrompt = std::move(userPrompt), config = std::move(config),
         apiKey = std::move(apiKey), cancellation, target = BillingTarget{account_, onBillingUpdate_}, finish] {
            // Held by pointer because the captures of the posted lambda are const; the text can
            // still be moved out through it.
            auto answer = std::make_shared<WholeAnswer>(
                fetchWholeAnswer(systemPrompt, userPrompt, config, apiKey, target.account.get(), *cancellation));
            BackgroundWork::deliver([answer, target, finish] {
                target.deliver(answer->balance);
                (*finish)(std::move(answer->text));
            });
        },
        cancellation);
    // Posted rather than called here, so the completion also runs on the main loop when no worker
    // could be started.
    if (!started)
        MainThread::post([finish, failure = VornAIFailure(started.error())] { (*finish)(tl::unexpected(failure)); });
    return cancellation;
}

std::shared_ptr<Cancellation> VornAIClient::completeStreaming(std::string systemPrompt, std::string userPrompt,
                                                              VornAIConfig config, std::optional<std::string> apiKey,
                                                              PieceHandler onPiece, StreamFinish onFinish) const {
    auto cancellation = std::make_shared<Cancellation>();
    auto finish = std::make_shared<StreamFinish>(std::move(onFinish));
    // The lambda is mutable because it moves `onPiece` and `target` out of its own captures, which
    // makes it good for a single run.
    const auto started = BackgroundWork::start(
        [systemPrompt = std::move(systemPrompt), userPrompt = std::move(userPrompt), config = std::move(config),
         apiKey = std::move(apiKey), cancellation, target = BillingTarget{account_, onBillingUpdate_},
         onPiece = std::move(onPiece), finish]() mutable {
            std::optional<VornAIFailure> failure;
            VornAIBillingBalance balance;
            auto request = VornAIChatExchange::makeRequest(config, apiKey, target.account.get(),
                                                           chatBody(systemPrompt, userPrompt, config, true), true);
            if (!request) {
                failure = VornAIFailure(request.error());
            } else {
                StreamReader reader(config, cancellation, std::move(onPiece));
                // Returns only when the stream is over, with its pieces already posted, so the
                // finish below is queued behind them.
                failure = reader.read(*request);
                // No balance after a failure or a cancellation.
                if (!failure && !cancellation->isCancelled()) balance = reader.balance();
            }
            BackgroundWork::deliver([failure = std::move(failure), balance, target = std::move(target), finish] {
                target.deliver(balance);
                (*finish)(failure);
            });
        },
        cancellation);
    if (!started) MainThread::post([finish, failure = VornAIFailure(started.error())] { (*finish)(failure); });
    return cancellation;
}

// Understands a flat body, where "error" is itself the code, and the nested form, where "error" is
// an object with "code", "type" and "message". `nested` is null for the flat form, and the lookups
// then fall back to the top level.
VornAIClientError VornAIClient::parseHTTPError(long statusCode, std::string_view data) {
    // A body that is not valid UTF-8 counts as empty text, so its bytes do not end up in a
    // message.
    const std::string bodyText(UnicodeText::isValidUtf8(data) ? UnicodeText::trimmed(data) : std::string_view());
    const json object = BoundedJson::parseObject(data);
    const json* nested = objectAt(object, "error");
    const auto code = firstOf({stringAt(object, "error"), nested ? stringAt(*nested, "code") : nullptr,
                               nested ? stringAt(*nested, "type") : nullptr, stringAt(object, "code")});
    const auto message = firstOf({stringAt(object, "message"), nested ? stringAt(*nested, "message") : nullptr});
    const auto app = firstOf({stringAt(object, "app"), nested ? stringAt(*nested, "app") : nullptr});

    if (statusCode != 402) {
        // The message goes before the code: status 429 with "message" set to "Slow down" and
        // "code" set to "rate_limit" shows "Slow down". The cut is made between graphemes, so no
        // visible character is split.
        if (message && !message->empty())
            return VornAIClientError::httpError(statusCode,
                                                std::string(UnicodeText::graphemePrefix(*message, messageLimit)));
        if (code && !code->empty())
            return VornAIClientError::httpError(statusCode,
                                                std::string(UnicodeText::graphemePrefix(*code, messageLimit)));
        // A body without a message of its own is shown as plain text: a proxy's error page is markup.
        return VornAIClientError::httpError(statusCode, PlainTextExcerpt::of(bodyText, messageLimit));
    }
    // The code is compared without regard to case. The search through the whole body also finds
    // the marker where the lookups above do not reach, such as in a plain text answer.
    const bool budget = (code && UnicodeText::lowercased(*code) == "app_budget_exceeded") ||
                        UnicodeText::lowercased(bodyText).find("app_budget_exceeded") != std::string::npos;
    if (budget) return VornAIClientError::appBudgetExceeded(app, message);
    return VornAIClientError::insufficientCredits(message);
}

// Either source may be null: a stream chunk comes without a head, and the head of a stream without
// JSON. The two members are settled separately, so the body can give one and a header the other.
VornAIBillingBalance VornAIClient::extractBillingBalance(const HttpResponse* http, const json* jsonObject) {
    VornAIBillingBalance balance;
    if (jsonObject) {
        if (const json* billing = objectAt(*jsonObject, "quillmere_billing")) {
            const auto member = [billing](const char* key) -> const json* {
                const auto found = billing->find(key);
                return found != billing->end() ? &*found : nullptr;
            };
            balance.availableUSD = parseFiniteDouble(member("available_usd"));
            if (!balance.availableUSD) {
                // Consulted only when the dollar member gives no finite number; 2500000 micros
                // become 2.5 dollars.
                if (const auto micros = parseFiniteDouble(member("available_micros"))) {
                    balance.availableUSD = *micros / 1000000.0;
                }
            }
            balance.creditsAvailable = parseFiniteDouble(member("credits_available"));
        }
    }
    if (!balance.availableUSD) balance.availableUSD = headerNumber(http, "X-Quill-Available-Usd");
    if (!balance.creditsAvailable) balance.creditsAvailable = headerNumber(http, "X-Quill-Credits-Available");
    return balance;
}

VornAIBillingBalance VornAIClient::answerBillingBalance(const VornAIConfig& config, const HttpResponse& response,
                                                        const json& body) {
    if (config.provider != VornAIProvider::quillmereCredits) return {};
    return extractBillingBalance(&response, body.is_object() ? &body : nullptr);
}

// Tries the chat-completions form, then a "message" at the top level, then "response". The text is
// copied out, so the result does not depend on the JSON.
std::optional<std::string> VornAIClient::extractNonStreamingContent(const json& object) {
    const auto choices = object.find("choices");
    if (choices != object.end() && choices->is_array() && !choices->empty()) {
        if (const json* message = objectAt(choices->front(), "message")) {
            // An empty string is still a find and ends the search, whereas a list of parts without
            // text falls through to the forms below.
            if (const auto* content = stringAt(*message, "content")) return *content;
            const auto content = message->find("content");
            if (content != message->end()) {
                const auto parts = joinedParts(*content, "\n");
                if (parts && !parts->empty()) return parts;
            }
        }
    }
    if (const json* message = objectAt(object, "message")) {
        if (const auto* content = stringAt(*message, "content")) return *content;
    }
    if (const auto* response = stringAt(object, "response")) return *response;
    return std::nullopt;
}

std::optional<std::string> VornAIClient::extractOllamaStreamDelta(const json& object) {
    if (const json* message = objectAt(object, "message")) {
        // An empty string may come back from here; StreamReader drops it before anything is
        // posted.
        if (const auto* content = stringAt(*message, "content")) return *content;
    }
    if (const auto* response = stringAt(object, "response")) return *response;
    return std::nullopt;
}

std::optional<std::string> VornAIClient::extractOpenAIStreamDelta(const json& object) {
    const auto choices = object.find("choices");
    if (choices == object.end() || !choices->is_array() || choices->empty()) return std::nullopt;
    // One choice that is no object rejects the whole chunk, although only the first choice is read
    // further down.
    for (const auto& choice : *choices)
        if (!choice.is_object()) return std::nullopt;
    const json& first = choices->front();
    if (const json* delta = objectAt(first, "delta")) {
        if (const auto* content = stringAt(*delta, "content")) return *content;
        const auto content = delta->find("content");
        if (content != delta->end()) {
            if (auto parts = joinedParts(*content, "")) {
                // A list of parts without text ends the search here. Null content is no list, so
                // such a chunk goes on to the "message" and "text" forms.
                if (parts->empty()) return std::nullopt;
                return parts;
            }
        }
    }
    if (const json* message = objectAt(first, "message")) {
        if (const auto* content = stringAt(*message, "content")) return *content;
    }
    if (const auto* text = stringAt(first, "text")) return *text;
    return std::nullopt;
}

}  // namespace vorn
