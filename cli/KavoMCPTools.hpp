#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn {

class KavoControlAPIClient;
class KavoPersistenceStore;

// The outcome of one tool call: its text, and whether the tool succeeded.
struct KavoMCPToolResult {
    bool ok = false;
    std::string text;
};

// The 14 tools of the MCP server. Most forward to the Control API; the feed tool reads the store,
// the services tool falls back to the stored list, and the dnd tool also writes the store.
class KavoMCPTools {
public:
    static constexpr double timeoutSeconds = 20;

    // The tool definitions in their fixed order, built fresh on each call.
    static nlohmann::json toolSchemas();

    static KavoMCPToolResult executeTool(const std::string& name, const nlohmann::json& args,
                                         KavoPersistenceStore& store, const KavoControlAPIClient& client);

    // One POST of `body` to `path`: the readable text of the answer, or the error with a hint.
    static KavoMCPToolResult proxyPost(const KavoControlAPIClient& client, std::string_view path,
                                       const nlohmann::json& body);
};

}  // namespace vorn
