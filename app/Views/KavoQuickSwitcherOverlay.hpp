#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ViewState/KavoQuickSwitcherModel.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The command palette over the main window: a dimmed backdrop and, just above the middle, a search
// field over the matching services and quick actions; the list grows and shrinks below the field,
// which stays in place. Its only state is the typed query, so each
// opening starts empty; every way out clears the workspace's `showQuickSwitcher`.
class KavoQuickSwitcherOverlay : public Gtk::Overlay {
public:
    explicit KavoQuickSwitcherOverlay(const KavoQuickSwitcherModel::Needs& workspace);

    Gtk::Entry& searchField() { return searchField_; }
    Gtk::Button& escapeKeyCap() { return keyCap_; }
    Gtk::Box& resultList() { return results_; }

private:
    bool placePanel(Gtk::Widget* child, Gdk::Rectangle& place);
    void showPlaceholder();
    void showResults();
    void sectionHeader(const std::string& text);
    void switcherRow(const KavoServiceInstance* service, const std::string& symbol, const char* symbolClass,
                     const std::string& title, const std::string& subtitle, const std::optional<std::string>& badge,
                     const KavoSidebarRailPresentation::PillStyle& badgeStyle, std::function<void()> action);

    KavoServiceListing listing_;
    KavoQuickSwitcherModel model_;
    Gtk::Box backdrop_;
    Gtk::Box panel_{Gtk::Orientation::VERTICAL, 0};
    Gtk::Box searchRow_{Gtk::Orientation::HORIZONTAL, 10};
    Gtk::Entry searchField_;
    Gtk::Button keyCap_;
    Gtk::ScrolledWindow scroller_;
    Gtk::Box results_{Gtk::Orientation::VERTICAL, 4};
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
