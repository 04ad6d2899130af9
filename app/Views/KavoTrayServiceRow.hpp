#pragma once

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/ViewState/KavoMenuBarPopoverPresentation.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// One service's row in the tray popover: its logo, its name and its unread count, or the moon while
// it sleeps. The row stays while its service is listed and changes only what differs, so a new
// count leaves the list and a press on the row as they are.
class KavoTrayServiceRow : public Gtk::Button {
public:
    KavoTrayServiceRow();

    void update(const KavoServiceInstance& service, const KavoMenuBarPopoverPresentation::ServiceRow& look);

private:
    // What the logo is drawn from.
    struct Logo {
        std::string templateID;
        std::string urlString;
        std::uint32_t accentHex = 0;
        std::string symbolName;
        bool dimmed = false;
        bool operator==(const Logo&) const = default;
    };
    // What the row shows after the name.
    struct Trailing {
        std::optional<std::string> countText;
        KavoSidebarRailPresentation::PillStyle pillStyle;
        std::uint32_t accentHex = 0;
        bool showsMoon = false;
        bool operator==(const Trailing&) const = default;
    };

    Gtk::Box row_{Gtk::Orientation::HORIZONTAL, 9};
    Gtk::Label name_;
    std::optional<Logo> logo_;
    Gtk::Widget* logoView_ = nullptr;
    std::optional<Trailing> trailing_;
    Gtk::Widget* trailingView_ = nullptr;
};

}  // namespace vorn
