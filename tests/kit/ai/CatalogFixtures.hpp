#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vorn::test {

// Catalog entries that satisfy every rule, for tests to break one member at a time.
nlohmann::json catalogProvider(const std::string& id);
nlohmann::json catalogModel(const std::string& id, const std::string& providerId = "openai");
nlohmann::json catalogDocument(const std::string& catalogVersion, nlohmann::json models,
                               nlohmann::json providers = nlohmann::json::array());

}  // namespace vorn::test
