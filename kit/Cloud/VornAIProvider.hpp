#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <string>

namespace vorn {

// The AI back ends; stored as the case name.
enum class VornAIProvider { ollamaLocal, openAI, quillmereCredits };

template <>
struct EnumRawValues<VornAIProvider> {
    static constexpr std::array<std::string_view, 3> names = {"ollamaLocal", "openAI", "quillmereCredits"};
};

// The provider's name in the current interface language.
std::string displayName(VornAIProvider provider, VornLanguage language);

// The provider's chat endpoint; the gateway's follows the current address overrides at every call.
std::string defaultEndpoint(VornAIProvider provider);
std::string defaultModel(VornAIProvider provider);

}  // namespace vorn
