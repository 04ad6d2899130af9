/*
 * Works out the tray item's symbol, title, tooltip and menu from values the caller passes in, and
 * keeps no state. The badge relies on a ready-made unread total, while the tooltip walks the
 * services and looks up their counts itself. Menu entries carry a command instead of a callback,
 * so a title can change with the language while its meaning stays.
 */
#include "app/ViewState/KavoTrayPresentation.hpp"

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

namespace vorn {

KavoTrayPresentation::Badge KavoTrayPresentation::badge(std::int64_t unreadTotal, bool doNotDisturb,
                                                        bool hasActivityDot, VornLanguage language) {
    // Returning first hides the count and drops the call for attention, even with messages unread.
    if (doNotDisturb) return {"moon.zzz.fill", "", std::nullopt, false};
    // A total of 150 gives " 99+" beside the symbol and "99+" for the image.
    if (const auto count = KavoSidebarRailPresentation::countText(unreadTotal, language))
        return {"bubble.left.and.bubble.right.fill", " " + *count, count, true};
    if (hasActivityDot) return {"bubble.left.and.bubble.right.fill", " \u2022", std::nullopt, false};
    return {"bubble.left.and.bubble.right", "", std::nullopt, false};
}

std::string KavoTrayPresentation::tooltip(const std::vector<KavoServiceInstance>& services,
                                          const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates,
                                          VornLanguage language) {
    VornTextLine line(language);
    line.name("VornKavo");
    bool counted = false;
    for (const auto& service : services) {
        const auto state = runtimeStates.find(service.id);
        // A service without a runtime state is passed over like one with nothing unread.
        if (state == runtimeStates.end() || state->second.unreadCount <= 0) continue;
        line.separator().name(service.name).colon().text(" ").value(std::to_string(state->second.unreadCount));
        counted = true;
    }
    // The line already holds the product name, so the flag, not its length, tells whether a
    // service was added.
    return counted ? line.str() : idleTooltip;
}

std::vector<KavoTrayPresentation::MenuEntry> KavoTrayPresentation::menu(VornLanguage language, bool doNotDisturb) {
    auto text = [language](const char* en, const char* tr) { return vornText(en, tr, language); };
    // The do-not-disturb title names what a click will do; the command is the same toggle both
    // ways.
    return {
        {text("Open VornKavo", "VornKavo'yi A\u00E7"), MenuCommand::openMainWindow},
        {"", std::nullopt},
        {text("Sleep Inactive Services", "Pasif Servisleri Uyut"), MenuCommand::sleepInactive},
        {doNotDisturb ? text("Turn Off Do Not Disturb", "Rahats\u0131z Etmeyi Kapat")
                      : text("Turn On Do Not Disturb", "Rahats\u0131z Etmeyi A\u00E7"),
         MenuCommand::toggleDoNotDisturb},
        {text("Privacy Lock", "Gizlilik Kilidi"), MenuCommand::privacyLock},
        {"", std::nullopt},
        {text("Quit VornKavo", "VornKavo'den \u00C7\u0131k"), MenuCommand::quit},
    };
}

}  // namespace vorn
