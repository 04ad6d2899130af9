#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include <string_view>

namespace vorn {

// Which model row the configuration names, and the configuration that picking a row makes.
class VornAIModelSelection {
public:
    // The configured model, trimmed and lower-cased, equals the row's model id, id or Ollama tag.
    static bool isRowSelected(const VornUnifiedModelRowItem& row, std::string_view configuredModel);
    // Managed rows go to the gateway, Ollama rows to the local Ollama server, other local rows to
    // their server's OpenAI-style endpoint; a cloud row stays with the gateway while it is the
    // configured provider and otherwise goes to its own provider's endpoint with the own key.
    static VornAIConfig applying(const VornUnifiedModelRowItem& row, const VornAIConfig& current,
                                 const VornAIModelCatalogDocument& document);
    // The provider's base address without slashes at either end, followed by its chat path.
    static std::string endpoint(std::string_view baseURL, std::string_view chatPath);
};

}  // namespace vorn
