#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// What the sidebar rail shows for one service, apart from how it is drawn.
struct KavoSidebarRailPresentation {
    enum class LifecycleMark { none, muted, sleeping, residentKeepAwake, resident };
    enum class CornerMark { none, countPill, activityDot };

    struct PillStyle {
        bool fillWithAccent = false;  // else the danger colour
        bool darkText = false;        // else white
        bool operator==(const PillStyle&) const = default;
    };

    static constexpr int lastShortcutIndex = 9;

    static std::string statusLabel(const KavoServiceRuntimeState& state, const KavoServiceInstance& service,
                                   VornLanguage language);
    // "Name (Ctrl+2) — Active"; rows after the ninth have no shortcut part.
    static std::string tooltipText(const KavoServiceInstance& service, const KavoServiceRuntimeState& state,
                                   int shortcutIndex, VornLanguage language);
    // "Ctrl+3" for the first nine rows.
    static std::optional<std::string> shortcutHint(int shortcutIndex);
    // The count as shown in a pill: 1...99, then "99+"; nothing below 1.
    static std::optional<std::string> countText(std::int64_t unreadCount);
    static LifecycleMark lifecycleMark(const KavoServiceRuntimeState& state, const KavoServiceInstance& service);
    static CornerMark cornerMark(const KavoServiceRuntimeState& state);
    static PillStyle pillStyle(std::uint32_t accentHex, bool coloredDockBadges);
};

}  // namespace vorn
