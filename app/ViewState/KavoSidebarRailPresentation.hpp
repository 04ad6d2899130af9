#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

    // What the rail as a whole shows, which every row depends on.
    struct Rail {
        std::optional<VornUUID> selectedServiceID;
        bool compact = false;
        bool coloredDockBadges = false;
        VornLanguage language = VornLanguage::en;
        // Names a shortcut in GTK's form ("<Control>2") as the keyboard does; the view passes GTK's labels.
        std::function<std::string(std::string_view)> shortcutLabel = [](std::string_view accelerator) {
            return std::string(accelerator);
        };
    };

    // Everything one row is drawn from: the rail redraws a row only when this changes, so a
    // report that changes nothing visible (a page title) costs no drawing.
    struct Row {
        KavoServiceInstance service;
        int shortcutIndex = 0;
        std::optional<std::string> shortcutLabel;
        bool isSelected = false;
        bool compact = false;
        bool resident = false;
        bool sleeping = false;
        LifecycleMark lifecycleMark = LifecycleMark::none;
        CornerMark cornerMark = CornerMark::none;
        std::optional<std::string> countText;
        PillStyle pillStyle;
        std::string statusLabel;
        std::string tooltipText;
        bool operator==(const Row&) const = default;
    };

    static constexpr int lastShortcutIndex = 9;

    static Row row(const KavoServiceInstance& service, const KavoServiceRuntimeState& state, int shortcutIndex,
                   const Rail& rail);

    static std::string statusLabel(const KavoServiceRuntimeState& state, const KavoServiceInstance& service,
                                   VornLanguage language);
    // "Name (Ctrl+2) — Active"; rows after the ninth have no shortcut part.
    static std::string tooltipText(const KavoServiceInstance& service, const KavoServiceRuntimeState& state,
                                   const std::optional<std::string>& shortcutLabel, VornLanguage language);
    // "<Control>3" for the first nine rows.
    static std::optional<std::string> shortcutAccelerator(int shortcutIndex);
    // The count as shown in a pill, in the language's digits: 1...99, then "99+"; nothing below 1.
    static std::optional<std::string> countText(std::int64_t unreadCount, VornLanguage language);
    static LifecycleMark lifecycleMark(const KavoServiceRuntimeState& state, const KavoServiceInstance& service);
    static CornerMark cornerMark(const KavoServiceRuntimeState& state);
    static PillStyle pillStyle(std::uint32_t accentHex, bool coloredDockBadges);
};

}  // namespace vorn
