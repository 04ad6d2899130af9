/*
 * Builds the error values of the AI client and turns them into a text for the user in English or
 * Turkish. Each factory fills only the members that belong to its kind, and localizedDescription
 * reads them back by `kind`, so a change to one side has to be matched in the other. Words that
 * came from the server are optional for the credit errors and follow the app's own text in
 * parentheses.
 */
#include "kit/Cloud/VornAIClientError.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <fmt/format.h>

namespace vorn {
namespace {

constexpr auto portalHost = VornGatewayAddress::defaultPortalHost;

// " (detail)" after a text, when the server said something.
std::string withDetail(std::string text, const std::optional<std::string>& detail) {
    // A detail that is missing, or blank after trimming, leaves the text as it is, so no empty
    // parentheses appear. The detail " Limit 5 " adds " (Limit 5)".
    if (!detail) return text;
    const auto trimmed = UnicodeText::trimmed(*detail);
    if (trimmed.empty()) return text;
    return fmt::format("{} ({})", text, trimmed);
}

std::string budgetText(const std::optional<std::string>& app, VornLanguage language) {
    // A view into `app`, used only within this call. A blank name counts as none and selects the
    // wording that speaks of "This app".
    const auto name = app ? UnicodeText::trimmed(*app) : std::string_view();
    if (name.empty()) {
        return vornText(fmt::format("This app reached its Quillmere credit spending limit. Increase or remove the "
                                    "limit from the Credits menu or {}/en/usage, or switch to your own API key / "
                                    "local Ollama.",
                                    portalHost),
                        fmt::format("Bu uygulama için belirlediğiniz Quillmere kredi harcama limitine ulaşıldı. Üst "
                                    "çubuktaki Kredi menüsünden veya {}/kullanim sayfasından limiti artırabilir ya da "
                                    "kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz.",
                                    portalHost),
                        language);
    }
    // The placeholders are filled in order, the name first and the host second, in both languages.
    // A translation that needs them the other way round must number them.
    return vornText(fmt::format("{} reached its Quillmere credit spending limit. Increase or remove the limit from "
                                "the Credits menu or {}/en/usage, or switch to your own API key / local Ollama.",
                                name, portalHost),
                    fmt::format("{} için belirlediğiniz Quillmere kredi harcama limitine ulaşıldı. Üst çubuktaki "
                                "Kredi menüsünden veya {}/kullanim sayfasından limiti artırabilir ya da kendi API "
                                "anahtarınıza / yerel Ollama'ya geçebilirsiniz.",
                                name, portalHost),
                    language);
}

}  // namespace

VornAIClientError VornAIClientError::appBudgetExceeded(std::optional<std::string> app,
                                                       std::optional<std::string> detail) {
    // Members left out keep their defaults. Designated initialisers must follow the order in which
    // the struct declares its members.
    return {.kind = Kind::appBudgetExceeded, .app = std::move(app), .detail = std::move(detail)};
}

VornAIClientError VornAIClientError::insufficientCredits(std::optional<std::string> detail) {
    return {.kind = Kind::insufficientCredits, .detail = std::move(detail)};
}

VornAIClientError VornAIClientError::httpError(long statusCode, std::string message) {
    return {.kind = Kind::httpError, .statusCode = statusCode, .message = std::move(message)};
}

// Enough for the kinds whose text needs no further data: invalidEndpoint, missingAPIKey and
// emptyResponse.
VornAIClientError VornAIClientError::of(Kind kind) { return {.kind = kind}; }

std::string VornAIClientError::localizedDescription(VornLanguage language) const {
    switch (kind) {
        case Kind::appBudgetExceeded:
            return withDetail(budgetText(app, language), detail);
        case Kind::insufficientCredits:
            return withDetail(
                vornText(fmt::format("Insufficient Quillmere Credits. Top up at {}/en/credits or switch to your own "
                                     "API key / local Ollama.",
                                     portalHost),
                         fmt::format("Quillmere Krediniz yetersiz. {}/kredi üzerinden kredi yükleyebilir veya kendi "
                                     "API anahtarınıza / yerel Ollama'ya geçebilirsiniz.",
                                     portalHost),
                         language),
                detail);
        case Kind::httpError:
            // The same in both languages, since the message is already final: status 503 with
            // "Busy" gives "HTTP 503: Busy".
            return fmt::format("HTTP {}: {}", statusCode, message);
        case Kind::invalidEndpoint:
            return vornText("Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi.", language);
        case Kind::missingAPIKey:
            return vornText("API key or Quillmere credit token is required for this provider.",
                            "Bu sağlayıcı için API anahtarı veya Quillmere kredi jetonu gereklidir.", language);
        case Kind::emptyResponse:
            // Leaves the switch for the last return, which also gives the function a result on the
            // path after the switch.
            break;
    }
    return vornText("Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü.", language);
}

}  // namespace vorn
