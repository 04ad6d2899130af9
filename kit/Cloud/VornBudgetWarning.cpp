/*
 * Reads and writes one gateway warning as JSON through a single field list, and derives its
 * identity and urgency from the text fields.
 */
#include "kit/Cloud/VornBudgetWarning.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Both fromJSON and toJSON run this list, so a field added here is read and written alike.
constexpr auto recordFields = [](auto& warning, auto& fields) {
    fields.required("kind", warning.kind);
    fields.required("severity", warning.severity);
    fields.optional("app", warning.app);
    fields.required("message", warning.message);
};

}  // namespace

// Built from the content alone, so two warnings with equal fields share one id.
std::string VornBudgetWarning::id() const { return kind + "|" + severity + "|" + app.value_or("") + "|" + message; }

bool VornBudgetWarning::isCritical() const { return UnicodeText::lowercased(severity) == "critical"; }

JsonResult<VornBudgetWarning> VornBudgetWarning::fromJSON(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(json, where, VornBudgetWarning{}, recordFields);
}

nlohmann::json VornBudgetWarning::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
