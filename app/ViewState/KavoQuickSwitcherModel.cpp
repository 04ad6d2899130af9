/*
 * Turns the text of the search field into rows and runs what a row stands for. The query is folded
 * first, then services and actions are filtered by substring search over texts folded the same
 * way, and Return takes the first hit. Action items carry closures that run after the call that
 * built them, so these capture the workspace parts they need and never the model itself. Titles
 * are worked out from the settings at the moment of the call, so a list already handed out keeps
 * its old wording.
 */
#include "app/ViewState/KavoQuickSwitcherModel.hpp"

#include "core/Models/KavoRightPanelMode.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using Tint = KavoQuickActionItem::Tint;

// Only `text` is folded here: `normalized` must already have come through `normalizedQuery`, or
// its letter case could keep it from matching.
bool contains(std::string_view text, std::string_view normalized) {
    return UnicodeText::searchFolded(text).find(normalized) != std::string::npos;
}

}  // namespace

std::string KavoQuickSwitcherModel::normalizedQuery(std::string_view query) {
    // A query of blanks alone becomes empty here, which the callers take as "list everything".
    return UnicodeText::searchFolded(UnicodeText::trimmed(query));
}

std::vector<KavoServiceInstance> KavoQuickSwitcherModel::matchingServices(std::string_view query) const {
    const auto q = normalizedQuery(query);
    const auto& services = workspace_.listing.serviceList.services.get();
    // The return type is a value, so the caller gets a copy that later changes to the workspace's
    // list do not touch.
    if (q.empty()) return services;
    std::vector<KavoServiceInstance> matches;
    // One matching field is enough, and a service that matches in several is still listed once.
    // The list's order is kept; there is no ranking.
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
    // The whole query is one substring, so "sleep ram" does not find keywords where other words
    // stand between the two. Keywords are searched in both languages whatever the current one:
    // "uyut" finds the sleep action under an English title too. Moving the item out is fine
    // because `actions` is a local list that is dropped afterwards.
    for (auto& item : actions)
        if (contains(item.title, q) || contains(item.keywords, q)) matches.push_back(std::move(item));
    return matches;
}

std::vector<KavoQuickActionItem> KavoQuickSwitcherModel::allQuickActions() const {
    const auto panels = workspace_.panels;
    // A closure that captures `split` by value copies the control, although this local is a
    // reference. `&sleep` and `&doNotDisturb` bind to the objects behind the workspace's
    // references, so those objects must outlive every item returned here.
    auto& split = workspace_.split;
    auto& sleep = workspace_.sleep;
    auto& doNotDisturb = workspace_.doNotDisturb;
    const auto language = workspace_.listing.settings.language.get();
    const auto text = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    // Every action closes the palette before its effect.
    const auto closingFirst = [panels](std::function<void()> effect) {
        // `effect` moves into the returned closure, which may run long after this function is
        // done. Dismissing first matters for effects that show something themselves, such as the
        // catalog.
        return [panels, effect = std::move(effect)] {
            panels.overlays.dismissQuickSwitcher();
            effect();
        };
    };
    // Read once, so the symbol and title of the toggle describe the same state: while the mode is
    // on, both offer to turn it off.
    const bool dndOn = workspace_.listing.settings.settings.get().doNotDisturb;
    return {
        {"ai-chat", "sparkles", Tint::accent, text("Open AI Chat Assistant", "AI Sohbet Asistanını Aç"),
         "<Control><Shift>a", "", "ai chat assistant asistan sohbet özet taslak",
         closingFirst([panels] { panels.rightPanel.showRightPanel(KavoRightPanelMode::aiChat); })},
        {"split-view", "rectangle.split.2x1.fill", Tint::accent, text("Toggle Split View", "Yan Yana İkili Görünüm"),
         "<Control><Shift>backslash", "", "split view yan yana ikili ekran",
         closingFirst([split] { split.actions.toggleSplitView(); })},
        {"add-service", "plus.circle.fill", Tint::accent, text("Add New Service…", "Yeni Servis Ekle…"), "<Control>n",
         "", "add new service yeni servis ekle whatsapp telegram",
         closingFirst([panels] { panels.overlays.showCatalog(); })},
        {"sleep-inactive", "moon.zzz.fill", Tint::accent, text("Sleep Inactive Services", "Pasif Servisleri Uyut"),
         "<Control><Shift>s", "", "sleep hibernate uyut ram cpu pasif",
         closingFirst([&sleep] { sleep.sleepInactiveServices(false); })},
        {"snooze-30", "moon.stars.fill", Tint::warning,
         text("Focus Snooze (30 Minutes)", "30 Dakika Odak (Sessize Al)"), "", "30m",
         "snooze focus dnd 30 dakika odak sessiz rahatsız etme",
         closingFirst([&doNotDisturb] { doNotDisturb.snoozeDoNotDisturb(30); })},
        {"toggle-dnd", dndOn ? "bell.fill" : "bell.slash.fill", Tint::warning,
         dndOn ? text("Turn Off Do Not Disturb", "Rahatsız Etmeyi Kapat")
               : text("Turn On Do Not Disturb", "Rahatsız Etmeyi Aç"),
         "<Control><Shift>d", "", "dnd do not disturb rahatsız etme bildirim sessiz",
         closingFirst([&doNotDisturb] { doNotDisturb.toggleDoNotDisturb(std::nullopt); })},
        // Locks even when the privacy lock setting is off: the user asked for it here.
        {"privacy-lock", "lock.shield.fill", Tint::textPrimary, text("Privacy Lock", "Gizlilik Kilidi"),
         "<Control><Shift>l", "", "privacy lock gizlilik kilidi touch id",
         closingFirst([panels] { panels.actions.lockPrivacy(); })},
    };
}

KavoQuickSwitcherModel::ServiceRowValues KavoQuickSwitcherModel::serviceRowValues(
    const KavoServiceInstance& service) const {
    const auto& states = workspace_.listing.runtime.runtimeStates.get();
    const auto found = states.find(service.id);
    // A service without an entry in the runtime states is no error; it is shown with the values of
    // a default-made state.
    const auto state = found != states.end() ? found->second : KavoServiceRuntimeState{};
    const auto language = workspace_.listing.settings.language.get();
    // The values fill `ServiceRowValues` by position, so a change to the order of its fields must
    // be made here too.
    return {state.isResidentInMemory()
                ? vornText("Active", "Aktif", language)
                : vornText("Sleeping · click to wake", "Uykuda · uyandırmak için tıkla", language),
            KavoSidebarRailPresentation::countText(state.unreadCount, language),
            KavoSidebarRailPresentation::pillStyle(service.accentHex,
                                                   workspace_.listing.settings.settings.get().coloredDockBadges)};
}

void KavoQuickSwitcherModel::submit(std::string_view query) {
    // Matches are worked out again from the query, not taken from the rows on screen. A blank
    // query matches every service, so Return then opens the first one in the workspace's order.
    if (const auto services = matchingServices(query); !services.empty()) {
        // The id lives in the local copy of the matches, so it stays valid even if selecting
        // changes the workspace's list.
        chooseService(services.front().id);
        return;
    }
    // There is no `close()` here because each action's closure dismisses the palette itself.
    if (const auto actions = matchingActions(query); !actions.empty()) actions.front().action();
}

void KavoQuickSwitcherModel::chooseService(const VornUUID& serviceID) {
    workspace_.listing.choosing.selectService(serviceID, true);
    close();
}

void KavoQuickSwitcherModel::close() { workspace_.panels.overlays.dismissQuickSwitcher(); }

}  // namespace vorn
