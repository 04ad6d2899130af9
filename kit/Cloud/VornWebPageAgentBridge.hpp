#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Builders of the page agent programs (snapshot and actions), the compact snapshot text for
// models, and the guard against send, pay and delete actions. Pure; callable from any thread.
// Every program returns one JSON text with `ok` (and `error` on failure); caller text enters
// them only as JSON string literals. The caller runs snapshot and actions in one script world of
// its own, where the page's scripts can neither read nor forge the reference map.
class VornWebPageAgentBridge {
public:
    static constexpr std::array<std::string_view, 27> riskyButtonPatterns = {
        "send",    "gönder",   "gonder",  "reply",    "yanıtla",         "pay",          "öde",
        "ode",     "checkout", "buy",     "satın al", "satin al",        "purchase",     "order",
        "sipariş", "delete",   "sil",     "remove",   "kaldır",          "kaldir",       "block",
        "engelle", "report",   "şikayet", "transfer", "confirm payment", "onayla ve öde"};
    static constexpr std::array<std::string_view, 6> sendButtonMarkers = {
        "data-testid=\"send\"",  "data-icon=\"send\"", "aria-label=\"send\"",
        "aria-label=\"gönder\"", "send-button",        "message-send"};

    static std::string snapshotScript(int maxNodes, int maxTextChars, std::string_view mode, bool diff);
    // The snapshot result as plain text lines; input that is not a JSON object comes back as is.
    static std::string formatCompactSnapshot(std::string_view json);

    static std::string extractTextScript(int maxChars);
    static std::string inspectTargetScript(std::string_view target);
    static std::string clickScript(std::string_view target, std::optional<std::string_view> label);
    static std::string fillScript(std::string_view target, std::string_view value,
                                  std::optional<std::string_view> label);
    static std::string pressKeyScript(std::string_view key);
    static std::string scrollScript(std::string_view direction, int amount);

    static bool isRiskyAction(std::string_view target, std::optional<std::string_view> label,
                              std::optional<std::string_view> resolvedElementText);
};

}  // namespace vorn
