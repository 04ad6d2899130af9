/*
 * Describes the tools offered to an MCP client and runs them by name. One table supplies both the
 * published schemas and the routes: most calls are posted to the application's Control API with
 * their arguments unchanged, and the reply is cut down to plain text where it has some. Listing
 * services asks the application first and falls back to the store, the feed is read from the store
 * alone, and Do Not Disturb is written to the store before it is posted.
 */
#include "cli/KavoMCPTools.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "cli/KavoStoreEdit.hpp"
#include "cli/KavoStoreReading.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// One argument of a tool. The pointers are not owned and refer to string literals in the table.
// The default for allowed lets an entry stop after its description when any value of the type will
// do.
struct PropertySpec {
    const char* name;
    const char* type;
    const char* description;  // null: the property has none
    std::vector<const char*> allowed = {};
};

// One row of the table. The names in required have to match names in properties, since they are
// copied into the schema without being compared.
struct ToolSpec {
    const char* name;
    const char* route;  // null: the tool does not simply forward
    const char* description;
    std::vector<PropertySpec> properties;
    std::vector<const char*> required;
};

// Built on the first call and shared from then on. A new row with a route works without further
// code, while a row with a null route also needs its own branch in executeTool. The Do Not Disturb
// row has a route, but its handler names the path itself, so a change of that path has to be made
// in both places.
const std::vector<ToolSpec>& tools() {
    static const std::vector<ToolSpec> all = {
        {"vornkavo_services",
         nullptr,
         "List all configured messaging services in VornKavo (WhatsApp, Telegram, Messenger, Slack, Discord, "
         "etc.) along with live unread counts, badge colors, and awake/sleeping status.",
         {},
         {}},
        {"vornkavo_feed",
         nullptr,
         "Read the local Hybrid Unified Notification Feed capturing recent incoming messages across all services.",
         {{"service", "string", "Optional service name filter (e.g. WhatsApp, Telegram)"},
          {"unreadOnly", "boolean", "Return only unread feed items"},
          {"limit", "integer", "Maximum number of items (default 25)"}},
         {}},
        {"vornkavo_select_service",
         "/api/service/select",
         "Wake and switch to a specific messaging service by name, template ID, or UUID.",
         {{"service", "string", "Service name or template ID (e.g. whatsapp, telegram, messenger)"}},
         {"service"}},
        {"vornkavo_snapshot",
         "/api/agent/snapshot",
         "Capture a compact Sprandel-compatible DOM snapshot (@e1, @e2... interactive refs + visible conversation "
         "text) from the active or specified service. Pass diff:true on follow-up turns for ~85% fewer tokens.",
         {{"service", "string", "Optional target service name/ID (defaults to active service)"},
          {"mode", "string", "Element filter mode", {"all", "forms", "buttons", "links"}},
          {"diff", "boolean", "Return only changes since the previous snapshot on this service (token saver)"},
          {"maxNodes", "integer", "Max interactive refs (default 80)"},
          {"maxTextChars", "integer", "Max visible text characters (default 3600)"}},
         {}},
        {"vornkavo_extract",
         "/api/agent/extract",
         "Extract clean readable conversation text from the active or specified messaging service.",
         {{"service", "string", "Optional target service name/ID (defaults to active service)"},
          {"maxChars", "integer", "Max extracted characters (default 6000)"}},
         {}},
        {"vornkavo_click",
         "/api/agent/click",
         "Click an element by @eN ref, text=... label, or CSS selector inside a service. Respects VornKavo's AI "
         "Permission Mode and blocks unapproved Send/Delete/Pay actions.",
         {{"service", "string", "Optional target service name/ID"},
          {"target", "string", "@eN ref, text=..., or CSS selector"},
          {"label", "string", "Short human-readable reason for the click"}},
         {"target"}},
        {"vornkavo_fill",
         "/api/agent/fill",
         "Fill text into a chat composer or search box (supports WhatsApp/Telegram/Messenger/Slack contenteditable "
         "inputs). Drafts text without pressing Enter.",
         {{"service", "string", "Optional target service name/ID"},
          {"target", "string", "Optional @eN ref or CSS selector (auto-detects active chat composer if omitted)"},
          {"value", "string", "Text to insert into the field"}},
         {"value"}},
        {"vornkavo_press",
         "/api/agent/press",
         "Send a keyboard key press (Escape, Tab, ArrowDown, ArrowUp, etc.) to the active service. Enter "
         "submission is blocked in Draft-Only safety mode.",
         {{"service", "string", "Optional target service name/ID"},
          {"key", "string", "Key name (e.g. Escape, Tab, ArrowDown)"}},
         {"key"}},
        {"vornkavo_scroll",
         "/api/agent/scroll",
         "Scroll the active chat history up, down, to top, or to bottom.",
         {{"service", "string", "Optional target service name/ID"},
          {"direction", "string", nullptr, {"up", "down", "top", "bottom"}}},
         {"direction"}},
        {"vornkavo_screenshot",
         "/api/agent/screenshot",
         "Capture a token-optimized PNG screenshot of the active or specified service WebView (useful for "
         "inspecting images, charts, or receipts shared in chats) and return its local file path.",
         {{"service", "string", "Optional target service name/ID (defaults to active service)"},
          {"maxWidth", "integer", "Max image width in pixels (default 1024)"}},
         {}},
        {"vornkavo_batch",
         "/api/agent/batch",
         "Execute multiple VornKavo actions (select, click, fill, press, scroll, wait, snapshot, extract) in ONE "
         "tool call to save LLM turns and tokens, mirroring Sprandel's batch tool while enforcing the full Safety "
         "Gate on every step.",
         {{"service", "string", "Default target service name/ID for steps"},
          {"stopOnError", "boolean", "Stop immediately if a step fails or triggers Safety Gate (default true)"},
          {"steps", "array",
           "Ordered list of step objects ({ action, service?, target?, value?, key?, direction?, ms?, mode?, "
           "diff? })"}},
         {"steps"}},
        {"vornkavo_request_human",
         "/api/agent/request-human",
         "Show a calm, non-focus-stealing amber action banner inside VornKavo asking the user to complete a "
         "sensitive step directly (QR login, 2FA, reviewing & clicking Send), mirroring Sprandel's request_human.",
         {{"service", "string", "Optional target service name/ID"},
          {"reason", "string", "Clear instruction shown in the amber banner"},
          {"agent", "string", "Optional calling AI client label (e.g. Claude, Antigravity, Cursor)"}},
         {"reason"}},
        {"vornkavo_sleep_inactive",
         "/api/service/sleep-inactive",
         "Hibernate all inactive non-pinned services immediately to reclaim RAM and drop idle CPU to 0%.",
         {},
         {}},
        {"vornkavo_dnd",
         "/api/dnd",
         "Enable, snooze for N minutes, or disable Do Not Disturb across all VornKavo services.",
         {{"enabled", "boolean", "true to enable DND, false to disable (omit to toggle)"},
          {"minutes", "integer",
           "Optional Focus Snooze duration in minutes (5\u2013720); auto-restores alerts when finished"}},
         {}},
    };
    return all;
}

// Builds the JSON Schema object for a tool's arguments. A tool without arguments still gets an
// object type with empty properties. The scroll direction, which has no description, becomes
// {"type": "string", "enum": ["up", "down", "top", "bottom"]}.
nlohmann::json schemaOf(const ToolSpec& tool) {
    auto properties = nlohmann::json::object();
    for (const auto& p : tool.properties) {
        nlohmann::json property = {{"type", p.type}};
        if (p.description) property["description"] = p.description;
        if (!p.allowed.empty()) property["enum"] = p.allowed;
        // Says only that the elements are objects; what a step may contain is told in the
        // property's description.
        if (std::string_view(p.type) == "array") property["items"] = {{"type", "object"}};
        properties[p.name] = std::move(property);
    }
    nlohmann::json schema = {{"type", "object"}, {"properties", std::move(properties)}};
    // Left out when nothing is required, so the schema carries no empty list.
    if (!tool.required.empty()) schema["required"] = tool.required;
    return schema;
}

// Reads one optional argument. A missing key gives nullopt, and so does a JSON value that is not
// an object, because find then returns end(). For a key that is present, the reader for T decides.
template <typename T>
std::optional<T> member(const nlohmann::json& args, const char* key) {
    const auto it = args.find(key);
    return it == args.end() ? std::nullopt : JsonValueReader<T>::read(*it);
}

// Treats an empty string like a missing one, so callers can test the result once and move on to
// their next choice.
std::optional<std::string> nonEmptyString(const nlohmann::json& answer, const char* key) {
    auto text = member<std::string>(answer, key);
    return text && !text->empty() ? text : std::nullopt;
}

// A live answer is returned as the application gave it. If the request fails for whatever reason,
// the list is built from the store instead and carries no unread counts.
KavoMCPToolResult services(KavoPersistenceStore& store, const KavoControlAPIClient& client) {
    if (auto answer = client.requestSync("/api/services", "GET", std::nullopt, KavoMCPTools::timeoutSeconds))
        return {true, prettyJSON(*answer)};

    auto stored = KavoStoreReading::services(store);
    // When the store cannot be read either, the caller hears of the store's problem and not of the
    // failed request.
    if (!stored) return {false, KavoStoreReading::problem(stored.error())};
    // Services with equal orderIndex keep their stored order, so repeated calls list them alike.
    std::stable_sort(stored->begin(), stored->end(),
                     [](const auto& a, const auto& b) { return a.orderIndex < b.orderIndex; });
    auto list = nlohmann::json::array();
    for (const auto& s : *stored)
        list.push_back({{"id", s.id.toString()},
                        {"name", s.name},
                        {"templateID", s.templateID},
                        {"url", s.urlString},
                        {"keepAwake", s.keepAwake},
                        {"lifecycle", "app_closed"}});
    return {true, prettyJSON({{"ok", true}, {"appRunning", false}, {"services", std::move(list)}})};
}

// The application's own refusal says all there is to say; only a call that reached no application is told to open
// it.
std::string problemText(const KavoControlAPIError& error) {
    auto text = "VornKavo Control API error: " + error.description;
    if (error.domain != KavoControlAPIClient::transportErrorDomain) return text;
    // Adds the full stop only if it is missing, so the advice starts a new sentence: "No answer"
    // becomes "No answer. Make sure" and so on.
    if (!text.ends_with('.')) text += '.';
    return text + " Make sure VornKavo is running and its Control API is turned on in Settings.";
}

// Filters the stored feed without asking the application, so it also works while that is closed.
// Items keep their stored order.
KavoMCPToolResult feed(const nlohmann::json& args, KavoPersistenceStore& store) {
    const bool unreadOnly = member<bool>(args, "unreadOnly").value_or(false);
    // A missing limit becomes 25. Values outside the range are moved to its nearest end and not
    // refused: 0 gives 1 and 500 gives 100.
    const auto limit = std::clamp<std::int64_t>(member<std::int64_t>(args, "limit").value_or(25), 1, 100);
    // A name made only of blanks is trimmed to nothing and then filters nothing.
    const std::string filter(UnicodeText::trimmed(member<std::string>(args, "service").value_or("")));

    const auto stored = KavoStoreReading::missingAsDefault(store.readNotificationFeed());
    if (!stored) return {false, KavoStoreReading::problem(stored.error())};
    auto items = nlohmann::json::array();
    for (const auto& item : *stored) {
        // The limit counts items that were accepted, not items looked at. With limit 2, unreadOnly
        // set and unread items at positions 0, 3 and 5, the result holds 0 and 3 and the loop
        // stops at position 4.
        if (static_cast<std::int64_t>(items.size()) >= limit) break;
        if (unreadOnly && item.isRead) continue;
        if (!filter.empty() && !UnicodeText::containsIgnoringCase(item.serviceName, filter)) continue;
        items.push_back({{"service", item.serviceName},
                         {"title", item.title},
                         {"body", item.body},
                         {"isRead", item.isRead},
                         {"timestamp", IsoDate::format(item.timestamp)}});
    }
    // Taken before items is moved into the reply, so the number does not depend on the state of a
    // moved-from array.
    const auto count = items.size();
    return {true, prettyJSON({{"ok", true}, {"count", count}, {"items", std::move(items)}})};
}

// Works out whether the call names a definite state, stores that state, then posts the original
// arguments. The store gets only on or off; the number of minutes travels to the application
// alone.
KavoMCPToolResult doNotDisturb(const nlohmann::json& args, KavoPersistenceStore& store,
                               const KavoControlAPIClient& client) {
    // Stays empty when the arguments name no state, which is how a toggle is recognised. Minutes
    // of at least 1 win over enabled, so {"enabled": false, "minutes": 30} stores true. With
    // minutes at 0 or below, enabled decides.
    std::optional<bool> stored;
    if (auto minutes = member<std::int64_t>(args, "minutes"); minutes && *minutes >= 1)
        stored = true;
    else
        stored = member<bool>(args, "enabled");
    // A toggle skips the store, because the new state depends on the current one; the application
    // is left to work it out.
    if (stored) {
        // The wish is on disk before the application hears of it, which it may not (closed); settings that cannot
        // be read or written are left as they are, and the application is not asked either.
        const auto saved =
            KavoStoreEdit::settings(store,
                                    [&](KavoSettings& settings) -> tl::expected<void, KavoStoreEdit::Refusal> {
                                        // Only this field changes, and the empty return value
                                        // tells the edit to go ahead.
                                        settings.doNotDisturb = *stored;
                                        return {};
                                    },
                                    {"Failed to update settings"});
        if (!saved) return {false, saved.error()};
    }
    // If this call fails, the tool reports failure although the state stored above remains.
    return KavoMCPTools::proxyPost(client, "/api/dnd", args);
}

}  // namespace

// Lists the tools in table order. The route is left out, so clients see names, descriptions and
// argument schemas only.
nlohmann::json KavoMCPTools::toolSchemas() {
    auto list = nlohmann::json::array();
    for (const auto& tool : tools())
        list.push_back({{"name", tool.name}, {"description", tool.description}, {"inputSchema", schemaOf(tool)}});
    return list;
}

// The arguments are not checked against the schema here; a missing or mistyped one is left to the
// handler or to the application.
KavoMCPToolResult KavoMCPTools::executeTool(const std::string& name, const nlohmann::json& args,
                                            KavoPersistenceStore& store, const KavoControlAPIClient& client) {
    if (name == "vornkavo_services") return services(store, client);
    if (name == "vornkavo_feed") return feed(args, store);
    // Has to come before the loop: this tool also has a route, and the loop would post it without
    // saving the state.
    if (name == "vornkavo_dnd") return doNotDisturb(args, store, client);
    for (const auto& tool : tools())
        if (tool.route && name == tool.name) return proxyPost(client, tool.route, args);
    // Also reached by a tool in the table that has neither a route nor a branch above.
    return {false, "Unknown VornKavo MCP tool: " + name};
}

// Blocks until the application answers or the time limit passes. A failed request becomes an
// unsuccessful result with readable text, so callers need not handle the error themselves.
KavoMCPToolResult KavoMCPTools::proxyPost(const KavoControlAPIClient& client, std::string_view path,
                                          const nlohmann::json& body) {
    auto answer = client.requestSync(path, "POST", body, timeoutSeconds);
    if (!answer) return {false, problemText(answer.error())};
    // The shortest form comes first, so a reply with both compactText and other fields is reduced
    // to that text.
    if (auto compact = nonEmptyString(*answer, "compactText")) return {true, *compact};
    // Plain text stands in for the reply only if no elements would be lost: {"text": "Hi"} returns
    // Hi, while {"text": "Hi", "elements": []} is returned whole as JSON, even with the list
    // empty.
    if (auto text = nonEmptyString(*answer, "text"); text && !answer->contains("elements")) return {true, *text};
    return {true, prettyJSON(*answer)};
}

}  // namespace vorn
