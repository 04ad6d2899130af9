#include "kit/Cloud/VornAIProvider.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"

namespace vorn {

std::string defaultEndpoint(VornAIProvider provider) {
    switch (provider) {
        case VornAIProvider::ollamaLocal: return "http://127.0.0.1:11434/api/chat";
        case VornAIProvider::openAI: return "https://api.openai.com/v1/chat/completions";
        case VornAIProvider::quillmereCredits: break;
    }
    return VornGatewayAddress::resolved(std::nullopt) + "/v1/ai/chat/completions";
}

std::string defaultModel(VornAIProvider provider) {
    switch (provider) {
        case VornAIProvider::ollamaLocal: return "llama3.2";
        case VornAIProvider::openAI: return "gpt-4o-mini";
        case VornAIProvider::quillmereCredits: break;
    }
    return "quillmere-auto";
}

}  // namespace vorn
