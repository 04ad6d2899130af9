/*
 * Answers JSON-RPC requests, one line at a time, between standard input and a private copy of
 * standard output. runStdioLoop first moves the standard streams aside; then LineReader cuts the
 * input into lines, parseMessage drops what is nested too deeply or is not an object, and
 * handleMessage runs the method and writes its answer before the next line is taken. Requests are
 * therefore answered in the order they arrive. All answers go through writeLineJSON to the
 * descriptor in answerStream, which has to be set before the first of them.
 */
#include "cli/VornKavoMCPServer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "cli/KavoControlAPICommands.hpp"
#include "cli/KavoMCPTools.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Lines from a file descriptor, read as they arrive (stdio would wait for a full buffer).
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line without its line end; none at the end of input. Over-long lines are skipped.
    std::optional<std::string> next() {
        // Lines already buffered are handed out before the descriptor is read again, so several
        // messages that arrive in one read do not wait for more input.
        for (;;) {
            if (auto line = takeLine()) return line;
            if (ended_) {
                // Input that ends without a line feed still yields its last line, unless nothing
                // is left or the rest belongs to a dropped line.
                if (pending_.empty() || overflowed_) return std::nullopt;
                // Emptying the buffer makes the following call report the end of input.
                return std::exchange(pending_, std::string());
            }
            fill();
        }
    }

private:
    std::optional<std::string> takeLine() {
        for (;;) {
            // The search resumes where the last one stopped, so a long line that comes in many
            // reads is not scanned from its start each time.
            const auto end = pending_.find('\n', scanned_);
            if (end == std::string::npos) {
                scanned_ = pending_.size();
                // Only an unfinished line is measured here. The flag remembers that what follows,
                // up to the next line feed, is still the same line. A 20 MiB line is thus dropped
                // in two pieces of just over 8 MiB, and the remainder goes when its line feed is
                // found.
                if (pending_.size() > VornKavoMCPServer::maximumLineBytes) {
                    overflowed_ = true;
                    pending_.clear();
                    scanned_ = 0;
                }
                return std::nullopt;
            }
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            scanned_ = 0;
            if (std::exchange(overflowed_, false)) continue;  // the tail of a dropped line
            // Accepts CR LF line ends as well as a bare LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
    }

    void fill() {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // A signal interrupted the read before any data came; that is not the end of input.
            if (n < 0 && errno == EINTR) continue;
            // Zero is the end of input, and a read error is treated the same way, which ends the
            // server loop.
            if (n <= 0) {
                ended_ = true;
                return;
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
            return;
        }
    }

    int fd_;
    std::string pending_;
    std::size_t scanned_ = 0;
    bool overflowed_ = false;
    bool ended_ = false;
};

// Checks the raw text before the parser sees it. Brackets inside strings do not count, so
// {"a":"[["} has depth 1. Whether the brackets match is left to the parser.
bool nestsTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open levels pass, the 257th is refused.
            if (++depth > VornKavoMCPServer::maximumNestingDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The protocol owns standard output: answers go to a private copy of it, and whatever a library
// might print to standard output or standard error goes nowhere.
int answerStream = STDOUT_FILENO;

// If the null device cannot be opened or standard output cannot be duplicated, the streams stay as
// they are and answers go to standard output itself.
void reserveStandardStreams() {
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) return;
    // The copy gets a number of 3 or above, so it cannot land on one of the standard descriptors
    // even if one was closed. Close-on-exec keeps it out of programs started from here.
    const int copy = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (copy >= 0) {
        // The copy has to exist before standard output is redirected, or the way to the client
        // would be lost.
        answerStream = copy;
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
    }
    ::close(nothing);
}

std::optional<nlohmann::json> parseMessage(std::string_view line) {
    if (nestsTooDeeply(line)) return std::nullopt;
    // The last argument turns parser exceptions off, so malformed text gives a discarded value.
    // Such a line gets no answer and the loop goes on with the next.
    auto message = nlohmann::json::parse(line, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return std::nullopt;
    return message;
}

nlohmann::json initializeResult(const std::string& serverVersion) {
    return {{"protocolVersion", VornKavoMCPServer::protocolVersion},
            {"capabilities", {{"tools", nlohmann::json::object()}}},
            {"serverInfo", {{"name", "vornkavo"}, {"version", serverVersion}}}};
}

void handleMessage(const nlohmann::json& message, KavoPersistenceStore& store, const KavoControlAPIClient& client,
                   const std::string& serverVersion) {
    // Only a missing id makes a notification; an id that is present but null is still answered.
    const auto idMember = message.find("id");
    if (idMember == message.end()) return;  // a notification: nothing to answer, nothing to run
    const auto& id = *idMember;
    // A method that is missing or not a string matches no branch below and is answered with
    // methodNotFound.
    const auto methodMember = message.find("method");
    const std::string method =
        methodMember != message.end() && methodMember->is_string() ? methodMember->get<std::string>() : std::string();
    // Anything but an object is replaced by an empty one, so the lookups in tools/call simply find
    // nothing.
    const auto paramsMember = message.find("params");
    const auto params =
        paramsMember != message.end() && paramsMember->is_object() ? *paramsMember : nlohmann::json::object();

    if (method == "initialize") {
        VornKavoMCPServer::emitResponse(id, initializeResult(serverVersion));
    } else if (method == "ping") {
        VornKavoMCPServer::emitResponse(id, nlohmann::json::object());
    } else if (method == "tools/list") {
        VornKavoMCPServer::emitResponse(id, {{"tools", KavoMCPTools::toolSchemas()}});
    } else if (method == "tools/call") {
        const auto name = params.find("name");
        const auto arguments = params.find("arguments");
        // A tool that fails is still a JSON-RPC result, with isError set to true; the error form
        // is used only for unknown methods.
        const auto outcome = KavoMCPTools::executeTool(
            name != params.end() && name->is_string() ? name->get<std::string>() : std::string(),
            arguments != params.end() && arguments->is_object() ? *arguments : nlohmann::json::object(), store, client);
        VornKavoMCPServer::emitResponse(
            id, {{"content", nlohmann::json::array({{{"type", "text"}, {"text", outcome.text}}})},
                 {"isError", !outcome.ok}});
    } else {
        VornKavoMCPServer::emitError(id, VornKavoMCPServer::methodNotFound, "Method not found: " + method);
    }
}

}  // namespace

int VornKavoMCPServer::runStdioLoop(KavoPersistenceStore& store, const std::string& serverVersion) {
    reserveStandardStreams();
    // Created once and used for every request; the port is asked of the store only here.
    const KavoControlAPIClient client(KavoControlAPICommands::port(store), store.baseDirectory());
    LineReader reader(STDIN_FILENO);
    while (auto line = reader.next()) {
        const auto text = UnicodeText::trimmed(*line);
        if (text.empty()) continue;
        if (auto message = parseMessage(text)) handleMessage(*message, store, client, serverVersion);
    }
    return 0;
}

void VornKavoMCPServer::emitResponse(const nlohmann::json& id, nlohmann::json result) {
    writeLineJSON({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void VornKavoMCPServer::emitError(const nlohmann::json& id, int code, const std::string& message) {
    writeLineJSON({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void VornKavoMCPServer::writeLineJSON(const nlohmann::json& message) {
    // Bad bytes become U+FFFD rather than losing the answer the client waits for.
    std::string bytes = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // JSON escapes line feeds inside strings, so this is the only one in the bytes and the message
    // stays one line.
    bytes.push_back('\n');
    std::string_view rest = bytes;
    // A write may take only part of the bytes; the loop goes on with the rest.
    while (!rest.empty()) {
        const ssize_t n = ::write(answerStream, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // When the write fails, for instance because the client has gone, the rest of this answer
        // is dropped. The serving itself ends when the input does.
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace vorn
