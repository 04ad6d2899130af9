/*
 * Gives each AI provider its display name, default chat address and default model. The gateway's
 * case leaves each switch and is answered by the return after it, which also gives the functions a
 * result for a value outside the enumerators.
 */
#include "kit/Cloud/VornAIProvider.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Localization/VornText.hpp"

#include <fmt/format.h>

namespace vorn {

std::string displayName(VornAIProvider provider, VornLanguage language) {
    switch (provider) {
        case VornAIProvider::ollamaLocal:
            return vornText("Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)", language);
        case VornAIProvider::openAI:
            return vornText("OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)", language);
        case VornAIProvider::quillmereCredits:
            break;
    }
    // Both language versions are formatted before one is chosen, so the two texts must each keep
    // their placeholder for the host.
    return vornText(fmt::format("Quillmere Credits ({})", VornGatewayAddress::defaultPortalHost),
                    fmt::format("Quillmere Kredisi ({})", VornGatewayAddress::defaultPortalHost), language);
}

// The result is the full address of the chat call, not a base address, so no chat path may be
// appended to it.
std::string defaultEndpoint(VornAIProvider provider) {
    switch (provider) {
        case VornAIProvider::ollamaLocal:
            return "http://127.0.0.1:11434/api/chat";
        case VornAIProvider::openAI:
            return "https://api.openai.com/v1/chat/completions";
        case VornAIProvider::quillmereCredits:
            break;
    }
    return VornGatewayAddress::resolved(std::nullopt) + "/v1/ai/chat/completions";
}

std::string defaultModel(VornAIProvider provider) {
    switch (provider) {
        case VornAIProvider::ollamaLocal:
            return "llama3.2";
        case VornAIProvider::openAI:
            return "gpt-4o-mini";
        case VornAIProvider::quillmereCredits:
            break;
    }
    return "quillmere-auto";
}

}  // namespace vorn
