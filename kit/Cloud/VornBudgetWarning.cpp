#include "kit/Cloud/VornBudgetWarning.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

std::string VornBudgetWarning::id() const { return kind + "|" + severity + "|" + app.value_or("") + "|" + message; }

bool VornBudgetWarning::isCritical() const { return UnicodeText::lowercased(severity) == "critical"; }

JsonResult<VornBudgetWarning> VornBudgetWarning::fromJSON(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornBudgetWarning warning;
    warning.kind = f.required<std::string>("kind");
    warning.severity = f.required<std::string>("severity");
    warning.app = f.optional<std::string>("app");
    warning.message = f.required<std::string>("message");
    return f.finish(std::move(warning));
}

nlohmann::json VornBudgetWarning::toJSON() const {
    return JsonObjectBuilder()
        .addIfPresent("app", app)
        .add("kind", kind)
        .add("message", message)
        .add("severity", severity)
        .build();
}

}  // namespace vorn
