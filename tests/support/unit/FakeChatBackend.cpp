/*
 * Serves scripted chat answers over HTTP in the dialect chosen at construction. The test queues
 * replies; the server's callback checks the path and key of each request, takes the front reply
 * and turns it into streamed pieces, a raw body or a body formed for the dialect. The mutex guards
 * the queue and the required key, which the test and the callback share. Queue a reply before the
 * request that needs it, as a request never waits for one.
 */
#include "support/unit/FakeChatBackend.hpp"

namespace vorn::test {
namespace {

using nlohmann::json;

// The gateway case leaves the switch for the final return, so the function has a result on every
// path.
std::string pathOf(FakeChatBackend::Dialect dialect) {
    switch (dialect) {
        case FakeChatBackend::Dialect::ollama:
            return "/api/chat";
        case FakeChatBackend::Dialect::openAI:
            return "/v1/chat/completions";
        case FakeChatBackend::Dialect::gateway:
            break;
    }
    return "/v1/ai/chat/completions";
}

}  // namespace

FakeChatBackend::Reply FakeChatBackend::Reply::text(std::string content) {
    Reply reply;
    reply.content = std::move(content);
    return reply;
}

FakeChatBackend::Reply FakeChatBackend::Reply::tools(std::vector<ToolCall> calls, std::string content) {
    Reply reply;
    reply.toolCalls = std::move(calls);
    reply.content = std::move(content);
    return reply;
}

// The raw body bypasses the dialect's form, so an error looks exactly as the test wrote it.
FakeChatBackend::Reply FakeChatBackend::Reply::error(int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.rawBody = std::move(body);
    return reply;
}

FakeChatBackend::Reply FakeChatBackend::Reply::raw(std::string body) {
    Reply reply;
    reply.rawBody = std::move(body);
    return reply;
}

// An empty list does not count as a stream: respond() then forms an ordinary answer with empty
// content.
FakeChatBackend::Reply FakeChatBackend::Reply::stream(std::vector<std::string> pieces) {
    Reply reply;
    reply.streamPieces = std::move(pieces);
    return reply;
}

FakeChatBackend::Reply FakeChatBackend::Reply::hanging() {
    Reply reply;
    reply.hang = true;
    return reply;
}

// `server_` is declared last, so it is built after the mutex and the queue its callback uses, and
// destroyed before them.
FakeChatBackend::FakeChatBackend(Dialect dialect)
    : dialect_(dialect), server_([this](const RecordingHttpServer::Request& request) { return respond(request); }) {}

void FakeChatBackend::answer(Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

void FakeChatBackend::requireKey(std::string key) {
    std::lock_guard lock(mutex_);
    requiredKey_ = std::move(key);
}

std::string FakeChatBackend::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + pathOf(dialect_);
}

// An index past the last request gives a null value, while a body that is not JSON gives a
// discarded one instead of throwing.
json FakeChatBackend::requestBody(std::size_t index) const {
    const auto sent = requests();
    if (index >= sent.size()) return json();
    return json::parse(sent[index].body, nullptr, false);
}

// The blank line at the end closes the server-sent event. The extra braces around the choice make
// a one-element array.
std::string FakeChatBackend::sseChunk(const std::string& text) {
    return "data: " +
           json{{"object", "chat.completion.chunk"}, {"choices", {{{"index", 0}, {"delta", {{"content", text}}}}}}}
               .dump() +
           "\n\n";
}

// This dialect streams one JSON object per line, and `done` marks the last.
std::string FakeChatBackend::ollamaLine(const std::string& text, bool done) {
    return json{{"model", "llama3.2"}, {"message", {{"role", "assistant"}, {"content", text}}}, {"done", done}}.dump() +
           "\n";
}

RecordingHttpServer::Response FakeChatBackend::respond(const RecordingHttpServer::Request& request) {
    std::unique_lock lock(mutex_);
    if (request.method != "POST" || request.target != pathOf(dialect_)) return {404, R"({"error":"not found"})"};
    // A key set for the Ollama dialect has no effect.
    if (requiredKey_ && dialect_ != Dialect::ollama) {
        const auto auth = request.headers.find("authorization");
        if (auth == request.headers.end() || auth->second != "Bearer " + *requiredKey_)
            return {401, R"({"error":{"message":"Incorrect API key provided.","type":"invalid_request_error",)"
                         R"("code":"invalid_api_key"}})"};
    }
    if (replies_.empty()) return {500, R"({"error":"no scripted answer"})"};
    // Requests turned away above do not use up a reply: after a 401, a retry with the right key
    // still gets the first one queued.
    Reply reply = std::move(replies_.front());
    replies_.pop_front();
    // From here on only the local reply and the fixed dialect are read, so the test can queue more
    // while the response is built.
    lock.unlock();

    RecordingHttpServer::Response response;
    response.status = reply.status;
    response.headers = reply.headers;
    response.neverAnswer = reply.hang;
    // Pieces win over a raw body, and a raw body wins over content and tool calls.
    if (!reply.streamPieces.empty()) {
        const bool events = dialect_ != Dialect::ollama;
        response.headers.emplace_back("Content-Type", events ? "text/event-stream" : "application/x-ndjson");
        response.pieces = std::move(reply.streamPieces);
        response.beforePiece = std::move(reply.beforePiece);
        response.body.clear();
    } else {
        // Presence decides, not length: raw("") sends an empty body rather than a formed answer.
        response.body = reply.rawBody ? *reply.rawBody : formed(reply);
    }
    return response;
}

std::string FakeChatBackend::formed(const Reply& reply) const {
    if (dialect_ == Dialect::ollama) {
        json message{{"role", "assistant"}, {"content", reply.content}};
        if (!reply.toolCalls.empty()) {
            json calls = json::array();
            for (const auto& call : reply.toolCalls) {
                // The arguments stay a JSON object here, and the call's id is left out.
                calls.push_back({{"function", {{"name", call.name}, {"arguments", call.arguments}}}});
            }
            message["tool_calls"] = calls;
        }
        return json{{"model", "llama3.2"}, {"message", message}, {"done", true}, {"done_reason", "stop"}}.dump();
    }
    // Tool calls without text carry a null content; an empty text without tool calls stays an
    // empty string.
    json message{{"role", "assistant"},
                 {"content", reply.content.empty() && !reply.toolCalls.empty() ? json(nullptr) : json(reply.content)}};
    if (!reply.toolCalls.empty()) {
        json calls = json::array();
        for (const auto& call : reply.toolCalls) {
            // The arguments are dumped to text first, so the object {"a":1} travels as a string
            // that the client has to parse again.
            calls.push_back({{"id", call.id},
                             {"type", "function"},
                             {"function", {{"name", call.name}, {"arguments", call.arguments.dump()}}}});
        }
        message["tool_calls"] = calls;
    }
    json answer{
        {"id", "chatcmpl-fake"},
        {"object", "chat.completion"},
        {"model", "fake-model"},
        {"choices",
         {{{"index", 0}, {"message", message}, {"finish_reason", reply.toolCalls.empty() ? "stop" : "tool_calls"}}}},
        {"usage", {{"prompt_tokens", 10}, {"completion_tokens", 5}, {"total_tokens", 15}}}};
    // Billing set on a reply for another dialect is ignored.
    if (dialect_ == Dialect::gateway && reply.billing) answer["quillmere_billing"] = *reply.billing;
    return answer.dump();
}

}  // namespace vorn::test
