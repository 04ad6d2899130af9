#pragma once

#include "support/unit/RecordingHttpServer.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

// Holds a server thread (in a reply's `beforePiece`) until the test opens it.
class Gate {
public:
    void open() {
        std::call_once(once_, [this] { promise_.set_value(); });
    }
    bool waitOpen(std::chrono::seconds limit = std::chrono::seconds(20)) {
        return opened_.wait_for(limit) == std::future_status::ready;
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> opened_ = promise_.get_future().share();
    std::once_flag once_;
};

// A chat back end on 127.0.0.1 that speaks one of the three dialects the AI engine talks to: a
// local Ollama server's /api/chat, an OpenAI-compatible /v1/chat/completions with server-sent
// events, or the maker's gateway (the OpenAI form with its billing fields, token and app header).
// It answers from a script, one reply per request, and records what it was sent.
class FakeChatBackend {
public:
    enum class Dialect { ollama, openAI, gateway };

    struct ToolCall {
        std::string id;
        std::string name;
        // OpenAI sends the arguments as JSON text, Ollama as an object.
        nlohmann::json arguments = nlohmann::json::object();
    };

    struct Reply {
        int status = 200;
        std::string content;
        std::vector<ToolCall> toolCalls;
        std::optional<nlohmann::json> billing;  // the gateway's "quillmere_billing"
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<std::string> rawBody;     // sent exactly so, in place of a formed answer
        std::vector<std::string> streamPieces;  // a streamed body, one send each
        std::function<void(std::size_t)> beforePiece;
        bool hang = false;

        static Reply text(std::string content);
        static Reply tools(std::vector<ToolCall> calls, std::string content = {});
        static Reply error(int status, std::string body);
        static Reply raw(std::string body);
        static Reply stream(std::vector<std::string> pieces);
        static Reply hanging();
    };

    explicit FakeChatBackend(Dialect dialect);

    // Queues the answer to the next request; with nothing queued the back end answers 500.
    void answer(Reply reply);
    // Requests without this bearer key get the dialect's 401 (OpenAI-style and gateway only).
    void requireKey(std::string key);

    std::string endpoint() const;
    std::vector<RecordingHttpServer::Request> requests() const { return server_.requests(); }
    nlohmann::json requestBody(std::size_t index) const;

    // One streamed chunk of each dialect.
    static std::string sseChunk(const std::string& text);
    static std::string ollamaLine(const std::string& text, bool done = false);

private:
    RecordingHttpServer::Response respond(const RecordingHttpServer::Request& request);
    std::string formed(const Reply& reply) const;

    Dialect dialect_;
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::optional<std::string> requiredKey_;
    RecordingHttpServer server_;
};

}  // namespace vorn::test
