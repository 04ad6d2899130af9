#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vorn {

// One warning of the gateway about the account, or about one app when `app` is given.
struct VornBudgetWarning {
    std::string kind;
    std::string severity;
    std::optional<std::string> app{};
    std::string message;

    // kind|severity|app|message, an absent app as empty text.
    std::string id() const;
    // The severity word is "critical" in any letter case.
    bool isCritical() const;

    bool operator==(const VornBudgetWarning&) const = default;

    static JsonResult<VornBudgetWarning> fromJSON(const nlohmann::json& json,
                                                  const std::string& where = "budget warning");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
