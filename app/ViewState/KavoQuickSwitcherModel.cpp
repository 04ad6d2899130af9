#include "app/ViewState/KavoQuickSwitcherModel.hpp"

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using Tint = KavoQuickActionItem::Tint;

bool contains(std::string_view text, std::string_view normalized) {
    return UnicodeText::lowercased(text).find(normalized) != std::string::npos;
}

}  // namespace

std::string KavoQuickSwitcherModel::normalizedQuery(std::string_view query) {
    return UnicodeText::lowercased(UnicodeText::trimmed(query));
}

std::vector<KavoServiceInstance> KavoQuickSwitcherModel::matchingServices(std::string_view query) const {
    const auto q = normalizedQuery(query);
    const auto& services = viewModel_.services().get();
    if (q.empty()) return services;
    std::vector<KavoServiceInstance> matches;
    for (const auto& service : services)
        if (contains(service.name, q) || contains(service.templateID, q) || contains(service.workspaceGroup, q))
            matches.push_back(service);
    return matches;
}

std::vector<KavoQuickActionItem> KavoQuickSwitcherModel::matchingActions(std::string_view query) const {
    const auto q = normalizedQuery(query);
    auto actions = allQuickActions();
    if (q.empty()) return actions;
    std::vector<KavoQuickActionItem> matches;
    for (auto& item : actions)
        if (contains(item.title, q) || contains(item.keywords, q)) matches.push_back(std::move(item));
    return matches;
}

std::vector<KavoQuickActionItem> KavoQuickSwitcherModel::allQuickActions() const {
    auto& vm = viewModel_;
    const auto language = vm.language().get();
    const auto text = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    // Every action closes the palette before its effect.
    const auto closingFirst = [&vm](std::function<void()> effect) {
        return [&vm, effect = std::move(effect)] {
            vm.dismissQuickSwitcher();
            effect();
        };
    };
    const bool dndOn = vm.settings().get().doNotDisturb;
    return {
        {"ai-chat", "sparkles", Tint::accent, text("Open AI Chat Assistant", "AI Sohbet Asistanını Aç"),
         "<Control><Shift>a", "", "ai chat assistant asistan sohbet özet taslak",
         closingFirst([&vm] { vm.showAIChatPanel(); })},
        {"split-view", "rectangle.split.2x1.fill", Tint::accent, text("Toggle Split View", "Yan Yana İkili Görünüm"),
         "<Control><Shift>backslash", "", "split view yan yana ikili ekran",
         closingFirst([&vm] { vm.toggleSplitView(); })},
        {"add-service", "plus.circle.fill", Tint::accent, text("Add New Service…", "Yeni Servis Ekle…"), "<Control>n",
         "", "add new service yeni servis ekle whatsapp telegram", closingFirst([&vm] { vm.showCatalog(); })},
        {"sleep-inactive", "moon.zzz.fill", Tint::accent, text("Sleep Inactive Services", "Pasif Servisleri Uyut"),
         "<Control><Shift>s", "", "sleep hibernate uyut ram cpu pasif",
         closingFirst([&vm] { vm.sleepInactiveServices(false); })},
        {"snooze-30", "moon.stars.fill", Tint::warning,
         text("Focus Snooze (30 Minutes)", "30 Dakika Odak (Sessize Al)"), "", "30m",
         "snooze focus dnd 30 dakika odak sessiz rahatsız etme", closingFirst([&vm] { vm.snoozeDoNotDisturb(30); })},
        {"toggle-dnd", dndOn ? "bell.fill" : "bell.slash.fill", Tint::warning,
         dndOn ? text("Turn Off Do Not Disturb", "Rahatsız Etmeyi Kapat")
               : text("Turn On Do Not Disturb", "Rahatsız Etmeyi Aç"),
         "<Control><Shift>d", "", "dnd do not disturb rahatsız etme bildirim sessiz",
         closingFirst([&vm] { vm.toggleDoNotDisturb(std::nullopt); })},
        // Locks even when the privacy lock setting is off: the user asked for it here.
        {"privacy-lock", "lock.shield.fill", Tint::textPrimary, text("Privacy Lock", "Gizlilik Kilidi"),
         "<Control><Shift>l", "", "privacy lock gizlilik kilidi touch id", closingFirst([&vm] { vm.lockPrivacy(); })},
    };
}

KavoQuickSwitcherModel::ServiceRowValues KavoQuickSwitcherModel::serviceRowValues(
    const KavoServiceInstance& service) const {
    const auto& states = viewModel_.runtimeStates().get();
    const auto found = states.find(service.id);
    const auto state = found != states.end() ? found->second : KavoServiceRuntimeState{};
    const auto language = viewModel_.language().get();
    return {state.isResidentInMemory()
                ? vornText("Active", "Aktif", language)
                : vornText("Sleeping · click to wake", "Uykuda · uyandırmak için tıkla", language),
            KavoSidebarRailPresentation::countText(state.unreadCount),
            KavoSidebarRailPresentation::pillStyle(service.accentHex, viewModel_.settings().get().coloredDockBadges)};
}

void KavoQuickSwitcherModel::submit(std::string_view query) {
    if (const auto services = matchingServices(query); !services.empty()) {
        chooseService(services.front().id);
        return;
    }
    if (const auto actions = matchingActions(query); !actions.empty()) actions.front().action();
}

void KavoQuickSwitcherModel::chooseService(const VornUUID& serviceID) {
    viewModel_.selectService(serviceID, true);
    close();
}

void KavoQuickSwitcherModel::close() { viewModel_.dismissQuickSwitcher(); }

}  // namespace vorn
