#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "app/Views/KavoRailCornerMark.hpp"

namespace vorn {

// One service's button in the sidebar rail: a compact avatar tile or a wide row with its name,
// status and marks. The button stays for as long as its service is listed, so its controllers and
// an open menu survive changes; only what it shows is redrawn, and only when that differs.
class KavoSidebarRailRow : public Gtk::Button {
public:
    using Look = KavoSidebarRailPresentation::Row;

    explicit KavoSidebarRailRow(const VornUUID& serviceID);

    const VornUUID& serviceID() const { return serviceID_; }
    // What the row shows now; empty before the first update.
    const std::optional<Look>& look() const { return look_; }
    // What the row's tooltip says when it shows.
    std::string tooltipText() const { return look_ ? look_->tooltipText : std::string(); }
    // Redraws the row when `look` differs from what it shows. A new count, corner mark or status
    // only changes those: a page's unread count changes often, and rebuilding the row costs far more.
    void update(const Look& look);

protected:
    // The row reaches the window's frame as one node: a rail holds dozens of rows, and every frame
    // of the window visits every node it draws.
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    bool updateTextsInPlace(const Look& look);
    Gtk::Widget* compactAvatarTile(const Look& look);
    Gtk::Widget* expandedServiceRow(const Look& look);
    static Gtk::Widget* lifecycleBadgeDot(const Look& look);
    KavoRailCornerMark* cornerMark(const Look& look);
    void showCornerMark(const Look& look);

    VornUUID serviceID_;
    std::optional<Look> look_;
    // What can change in place; null when the row does not show it.
    KavoRailCornerMark* cornerMark_ = nullptr;
    Gtk::Label* statusLabel_ = nullptr;
    Gtk::Widget* shortcutHint_ = nullptr;
};

}  // namespace vorn
