#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn {

class KavoPersistenceStore;

// MCP over standard input and output: JSON-RPC 2.0, one message per line. Standard output carries
// nothing but the answers; nothing is written to standard error.
class VornKavoMCPServer {
public:
    static constexpr std::string_view protocolVersion = "2024-11-05";
    static constexpr int methodNotFound = -32601;
    // Longer lines are dropped unread rather than held in memory.
    static constexpr std::size_t maximumLineBytes = 8 * 1024 * 1024;
    // Deeper JSON is dropped: no request needs it, and it would exhaust the stack when echoed.
    static constexpr int maximumNestingDepth = 256;

    // Serves until standard input ends; returns the exit code 0.
    static int runStdioLoop(KavoPersistenceStore& store, const std::string& serverVersion);

    static void emitResponse(const nlohmann::json& id, nlohmann::json result);
    static void emitError(const nlohmann::json& id, int code, const std::string& message);
    // Compact JSON and one line feed, written at once.
    static void writeLineJSON(const nlohmann::json& message);
};

}  // namespace vorn
