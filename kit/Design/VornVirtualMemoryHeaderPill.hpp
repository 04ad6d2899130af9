#pragma once

#include <functional>
#include <string>

#include <gtkmm/button.h>

#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornVirtualMemorySummary.hpp"

namespace vorn {

// A small capsule for a header: a dot, a symbol and one line of the machine's memory expansion.
// A click runs `onTap`, or without one brings the Brevik sibling forward.
class VornVirtualMemoryHeaderPill : public Gtk::Button {
public:
    VornVirtualMemoryHeaderPill(const VornVirtualMemorySummary& summary, VornLanguage language,
                                std::function<void()> onTap);

    // Danger under "critical" pressure, violet while Brevik expands memory, warning under
    // "warning", else cyan.
    static VornColor tint(const VornVirtualMemorySummary& summary);
    // "VM: Pool 8.00 GB + Swap 1.20 GB", or "VM ON" when there is nothing to list.
    static std::string title(const VornVirtualMemorySummary& summary, VornLanguage language);
};

}  // namespace vorn
