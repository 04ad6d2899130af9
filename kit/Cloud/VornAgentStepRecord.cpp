/*
 * Turns a step record into JSON and back through one shared field list, so the reader and the
 * writer cannot come to differ in their keys.
 */
#include "kit/Cloud/VornAgentStepRecord.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Generic in both parameters, so it can bind to the record being filled as well as to the const
// one that toJSON writes.
constexpr auto recordFields = [](auto& step, auto& fields) {
    fields.required("id", step.id);
    fields.required("toolName", step.toolName);
    fields.required("summary", step.summary);
    fields.required("ok", step.ok);
    fields.required("timestamp", step.timestamp);
};

}  // namespace

JsonResult<VornAgentStepRecord> VornAgentStepRecord::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), VornAgentStepRecord{}, recordFields);
}

nlohmann::json VornAgentStepRecord::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
