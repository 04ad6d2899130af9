/*
 * Builds the tool list offered to the assistant's model, each tool with a name, an English
 * description and a JSON Schema object for its arguments. The small helpers each make one schema
 * fragment, `tool` gathers the fragments under "properties" and adds the required names, and
 * `definitions` calls it once per tool. Nothing is cached or shared between calls, so a caller may
 * change the returned vector freely.
 */
#include "app/Agent/KavoAgentChatTools.hpp"

#include <initializer_list>
#include <string>
#include <utility>

namespace vorn {
namespace {

using Value = AnySendableValue;

// One argument of a tool: the key it gets under "properties" and the schema stored there. Whether
// it is required is not kept here; `tool` takes those names separately.
struct Parameter {
    std::string name;
    Value schema;
};

// Every fragment has exactly two keys, "type" and one detail. The key is a parameter because a
// described value and an enumeration differ only in that second entry.
Value typed(const std::string& type, const char* detailKey, Value detail) {
    Value::Object schema;
    schema.emplace("type", Value::string(type));
    schema.emplace(detailKey, std::move(detail));
    return Value::object(std::move(schema));
}

// Shorthand for the described form: typed("boolean", "Only unread items") gives {"type":
// "boolean", "description": "Only unread items"}.
Value typed(const std::string& type, const std::string& description) {
    return typed(type, "description", Value::string(description));
}

Value text(const std::string& description) { return typed("string", description); }

// Limits a string to fixed values and carries no description, so the values must explain
// themselves: the scroll direction becomes {"type": "string", "enum": ["up", "down", "top",
// "bottom"]}.
Value choice(std::initializer_list<const char*> values) {
    Value::Array options;
    for (const char* value : values) options.push_back(Value::string(value));
    return typed("string", "enum", Value::array(std::move(options)));
}

// Takes `parameters` by value so that the schemas can be moved out of them. Each name in
// `required` must repeat a parameter's name exactly, since nothing here compares the two lists.
VornAgentToolDefinition tool(std::string name, std::string description, std::vector<Parameter> parameters,
                             std::initializer_list<const char*> required = {}) {
    Value::Object properties;
    for (auto& parameter : parameters) properties.emplace(parameter.name, std::move(parameter.schema));
    Value::Object schema;
    schema.emplace("type", Value::string("object"));
    schema.emplace("properties", Value::object(std::move(properties)));
    // With no required names the key is left out rather than written as an empty array, so
    // list_services gets just {"type": "object", "properties": {}}.
    if (required.size() > 0) {
        Value::Array names;
        for (const char* name : required) names.push_back(Value::string(name));
        schema.emplace("required", Value::array(std::move(names)));
    }
    return {std::move(name), std::move(description), std::move(schema)};
}

}  // namespace

std::vector<VornAgentToolDefinition> KavoAgentChatTools::definitions() {
    // Shared by the tools where the service may be omitted. The lists below copy it, so each tool
    // has its own. The feed and switch tools spell out theirs because the wording differs, and
    // switch_service also requires it.
    const Parameter service{"service", text("Optional service name")};
    return {
        tool("list_services",
             "List all configured messaging services in VornKavo with unread counts and awake/sleeping status.", {}),
        tool("read_notification_feed",
             "Read recent incoming messages captured in the Hybrid Unified Notification Feed across all services.",
             {{"service", text("Optional service name filter")},
              {"unreadOnly", typed("boolean", "Only unread items")},
              {"limit", typed("integer", "Max items (default 20)")}}),
        tool("switch_service",
             "Wake and switch to a specific messaging service (e.g. WhatsApp, Telegram, Messenger, Slack).",
             {{"service", text("Service name or ID")}}, {"service"}),
        tool("snapshot",
             "Capture compact @e1, @e2... interactive DOM references and visible conversation text from the active "
             "or specified service. Set diff:true on follow-up checks to save tokens.",
             {service,
              {"mode", choice({"all", "forms", "buttons", "links"})},
              {"diff", typed("boolean", "Return only changes since last snapshot")}}),
        tool("extract", "Extract clean readable conversation text from the active or specified messaging service.",
             {service}),
        tool("fill",
             "Type a draft reply or search query into the service's composer or input field (does NOT press Enter).",
             {service,
              {"target", text("Optional @eN ref or CSS selector (auto-detects composer if empty)")},
              {"value", text("Text to type")}},
             {"value"}),
        tool("click",
             "Click a safe UI element (@eN, text=..., or CSS selector) such as opening a chat thread. "
             "Send/Delete/Pay buttons are guarded.",
             {service, {"target", text("@eN ref, text=..., or CSS selector")}, {"label", text("Short action label")}},
             {"target"}),
        tool("scroll", "Scroll the active conversation up, down, to top, or to bottom.",
             {service, {"direction", choice({"up", "down", "top", "bottom"})}}, {"direction"}),
        tool("sprandel_lookup",
             "Delegate an external website lookup to Sprandel (if running locally) using an isolated ephemeral "
             "profile.",
             {{"url", text("Full https:// URL to inspect via Sprandel")}}, {"url"}),
        tool("ask_human", "Pause and ask the user to confirm or complete an action directly in the chat window.",
             {{"reason", text("Clear explanation for the user")}}, {"reason"}),
    };
}

}  // namespace vorn
