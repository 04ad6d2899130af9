/*
 * Turns a picked model row into the provider, chat address and model name to configure, and tells
 * whether a row is the one a configured model name points at. The cases for a picked row are tried
 * in order and the first match returns, so their order decides where a row goes.
 */
#include "kit/Cloud/VornAIModelSelection.hpp"

#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

namespace {

constexpr std::string_view localOpenAIStyleBase = "http://127.0.0.1:1234/v1";
constexpr std::string_view openAIStyleChatPath = "/chat/completions";

}  // namespace

bool VornAIModelSelection::isRowSelected(const VornUnifiedModelRowItem& row, std::string_view configuredModel) {
    const std::string current = UnicodeText::lowercased(UnicodeText::trimmed(configuredModel));
    if (current == UnicodeText::lowercased(row.apiModelId) || current == UnicodeText::lowercased(row.id)) return true;
    return row.ollamaTag && current == UnicodeText::lowercased(*row.ollamaTag);
}

// The chat path is appended as it stands, so it must bring its own leading slash: "host/v1//" and
// "/chat/completions" give "host/v1/chat/completions". A base that is empty or only slashes gives
// the chat path alone.
std::string VornAIModelSelection::endpoint(std::string_view baseURL, std::string_view chatPath) {
    const std::size_t first = baseURL.find_first_not_of('/');
    if (first == std::string_view::npos) return std::string(chatPath);
    const std::size_t last = baseURL.find_last_not_of('/');
    return std::string(baseURL.substr(first, last - first + 1)) + std::string(chatPath);
}

VornAIConfig VornAIModelSelection::applying(const VornUnifiedModelRowItem& row, const VornAIConfig& current,
                                            const VornAIModelCatalogDocument& document) {
    if (row.isQuillmereManaged) {
        return {VornAIProvider::quillmereCredits, defaultEndpoint(VornAIProvider::quillmereCredits), row.apiModelId};
    }
    if (row.isLocal && UnicodeText::equalsIgnoringCase(row.providerId, "ollama")) {
        return {VornAIProvider::ollamaLocal, defaultEndpoint(VornAIProvider::ollamaLocal),
                row.ollamaTag.value_or(row.apiModelId)};
    }
    const std::optional<VornAIProviderSpec> provider = document.provider(row.providerId);
    // Tested before the gateway check below, so a local row keeps a local server's address even
    // while the gateway is the configured provider.
    if (row.isLocal) {
        const std::string url = provider ? endpoint(provider->defaultBaseUrl, provider->chatPath)
                                         : endpoint(localOpenAIStyleBase, openAIStyleChatPath);
        return {VornAIProvider::openAI, url, row.apiModelId};
    }
    if (current.provider == VornAIProvider::quillmereCredits) {
        // The gateway gets the row's id here, whereas a managed row sends its apiModelId.
        return {VornAIProvider::quillmereCredits, defaultEndpoint(VornAIProvider::quillmereCredits), row.id};
    }
    const bool speaksOpenAI = provider && provider->apiFormat == "openai-compatible";
    return {
        VornAIProvider::openAI,
        speaksOpenAI ? endpoint(provider->defaultBaseUrl, provider->chatPath) : defaultEndpoint(VornAIProvider::openAI),
        row.apiModelId};
}

}  // namespace vorn
