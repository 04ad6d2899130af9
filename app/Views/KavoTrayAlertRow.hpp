#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/Models/KavoNotificationItem.hpp"

namespace vorn {

// One recent alert in the tray popover: a dot in its service's colour, "Service · Title" and, when
// the alert has a body, its preview. The row stays while its alert is among the recent ones and
// changes only what differs; a click opens the alert as the row shows it then.
class KavoTrayAlertRow : public Gtk::Button {
public:
    explicit KavoTrayAlertRow(std::function<void(const KavoNotificationItem&)> open);

    // `preview` is the second line; none hides it.
    void update(const KavoNotificationItem& item, const std::string& headline,
                const std::optional<std::string>& preview);

private:
    Gtk::Box column_{Gtk::Orientation::VERTICAL, 2};
    Gtk::Box dot_;
    Gtk::Label headline_;
    Gtk::Label preview_;
    std::optional<KavoNotificationItem> item_;
};

}  // namespace vorn
