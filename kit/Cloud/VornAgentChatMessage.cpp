/*
 * Converts one conversation message to JSON and back through a single field list, which keeps the
 * keys of both directions the same.
 */
#include "kit/Cloud/VornAgentChatMessage.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Reading passes a fresh message to fill, writing a const one, hence the generic parameters. A
// member not listed here would be lost when a message is written and read back.
constexpr auto recordFields = [](auto& message, auto& fields) {
    fields.required("id", message.id);
    fields.required("role", message.role);
    fields.required("text", message.text);
    fields.required("steps", message.steps);
    fields.required("isError", message.isError);
    fields.required("timestamp", message.timestamp);
};

}  // namespace

JsonResult<VornAgentChatMessage> VornAgentChatMessage::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), VornAgentChatMessage{}, recordFields);
}

nlohmann::json VornAgentChatMessage::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
