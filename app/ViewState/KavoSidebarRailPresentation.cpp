/*
 * Turns one service's settings and runtime state into the plain values a rail row is drawn from,
 * without touching a widget. `row` gathers them: it works out the shortcut first, has the rail's
 * callback name it, and gives that one label to both the row and its tooltip. The remaining
 * functions keep no state and read just their arguments, so they can be called alone, as the tray
 * does for its count. Rows are compared by value to decide on redrawing, so anything new that a
 * row shows has to become a field of `Row`.
 */
#include "app/ViewState/KavoSidebarRailPresentation.hpp"

#include "core/Services/KavoDockBadgePlanner.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

namespace vorn {

std::string KavoSidebarRailPresentation::statusLabel(const KavoServiceRuntimeState& state,
                                                     const KavoServiceInstance& service, VornLanguage language) {
    auto text = [language](const char* en, const char* tr) { return vornText(en, tr, language); };
    // There is no default case, so a compiler can warn when a lifecycle is added without a label;
    // the return after the switch covers a value that matches no case.
    switch (state.lifecycle) {
        case KavoServiceLifecycle::notLoaded:
            return text("Lazy · 0% CPU", "Hazır · %0 CPU");
        case KavoServiceLifecycle::loading:
            return text("Loading…", "Yükleniyor…");
        case KavoServiceLifecycle::awake:
            // Keeping a service awake changes the wording in this state alone; while it loads or
            // sleeps it reads like the others.
            return service.keepAwake ? text("Pinned Awake", "Canlı Sabitli") : text("Active", "Aktif");
        case KavoServiceLifecycle::sleeping:
            return text("Sleeping · 0% CPU", "Uykuda · %0 CPU");
    }
    return {};
}

KavoSidebarRailPresentation::Row KavoSidebarRailPresentation::row(const KavoServiceInstance& service,
                                                                  const KavoServiceRuntimeState& state,
                                                                  int shortcutIndex, const Rail& rail) {
    const auto accelerator = shortcutAccelerator(shortcutIndex);
    // A row without an accelerator skips the callback. For row 2 the callback gets "<Control>2",
    // which the default returns unchanged.
    const auto shortcutLabel = accelerator ? std::optional(rail.shortcutLabel(*accelerator)) : std::nullopt;
    // With nothing selected the optional is empty and equals no id, so no row is marked as
    // selected.
    return Row{.service = service,
               .shortcutIndex = shortcutIndex,
               .shortcutLabel = shortcutLabel,
               .isSelected = rail.selectedServiceID == service.id,
               .compact = rail.compact,
               .resident = state.isResidentInMemory(),
               .sleeping = state.lifecycle == KavoServiceLifecycle::sleeping,
               .lifecycleMark = lifecycleMark(state, service),
               .cornerMark = cornerMark(state),
               .countText = countText(state.unreadCount, rail.language),
               .pillStyle = pillStyle(service.accentHex, rail.coloredDockBadges),
               .statusLabel = statusLabel(state, service, rail.language),
               .tooltipText = tooltipText(service, state, shortcutLabel, rail.language)};
}

std::optional<std::string> KavoSidebarRailPresentation::shortcutAccelerator(int shortcutIndex) {
    // Rows count from 1, so 0 and 10 both give nothing while 9 gives "<Control>9".
    if (shortcutIndex < 1 || shortcutIndex > lastShortcutIndex) return std::nullopt;
    return "<Control>" + std::to_string(shortcutIndex);
}

std::string KavoSidebarRailPresentation::tooltipText(const KavoServiceInstance& service,
                                                     const KavoServiceRuntimeState& state,
                                                     const std::optional<std::string>& shortcutLabel,
                                                     VornLanguage language) {
    // A right-to-left tooltip keeps the name and the shortcut whole and reads from the right, though
    // it opens with them.
    VornTextLine line(language);
    line.name(service.name);
    if (shortcutLabel) line.text(" (").name(*shortcutLabel).text(")");
    return line.text(" \u2014 ").text(statusLabel(state, service, language)).str();
}

std::optional<std::string> KavoSidebarRailPresentation::countText(std::int64_t unreadCount, VornLanguage language) {
    // The empty result for 0 doubles as a test for unread messages in the tray's badge.
    return VornNumberFormat::of(language).badge(unreadCount, 99);
}

KavoSidebarRailPresentation::LifecycleMark KavoSidebarRailPresentation::lifecycleMark(
    const KavoServiceRuntimeState& state, const KavoServiceInstance& service) {
    // The order decides which mark wins: a muted service that sleeps shows as muted, and its sleep
    // still reaches the row through `sleeping` and the status label.
    if (service.isMuted) return LifecycleMark::muted;
    if (state.lifecycle == KavoServiceLifecycle::sleeping) return LifecycleMark::sleeping;
    if (state.isResidentInMemory())
        return service.keepAwake ? LifecycleMark::residentKeepAwake : LifecycleMark::resident;
    return LifecycleMark::none;
}

KavoSidebarRailPresentation::CornerMark KavoSidebarRailPresentation::cornerMark(const KavoServiceRuntimeState& state) {
    // The threshold matches `countText`, which gives text from 1 upwards, so a count pill has a
    // text to show. An activity dot gives way to it.
    if (state.unreadCount >= 1) return CornerMark::countPill;
    if (state.hasActivityDot) return CornerMark::activityDot;
    return CornerMark::none;
}

KavoSidebarRailPresentation::PillStyle KavoSidebarRailPresentation::pillStyle(std::uint32_t accentHex,
                                                                              bool coloredDockBadges) {
    // Text contrast is worked out against the accent, so without the accent fill the question is
    // not asked and the text stays white.
    if (!coloredDockBadges) return {false, false};
    return {true, KavoDockBadgePlanner::prefersDarkText(accentHex)};
}

}  // namespace vorn
