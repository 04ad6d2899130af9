#pragma once

#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <giomm/liststore.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/filter.h>
#include <gtkmm/filterlistmodel.h>
#include <gtkmm/label.h>
#include <gtkmm/listview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/slicelistmodel.h>
#include <gtkmm/stack.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn {

class VornModelRowView;

// The all-models list: a search field, the seven category chips and every model that passes
// both, in list order. Rows are made only for the models in view, so a thousand models stay
// smooth. Picking a model hands it to `onPick`; the configured model carries the check mark.
class VornAllModelsBrowser : public Gtk::Box {
public:
    using OnPick = std::function<void(const VornUnifiedModelRowItem&)>;

    VornAllModelsBrowser(VornAIUnifiedSettingsUIState& state, VornColor accent, VornLanguage language, OnPick onPick);

    void setRows(const std::vector<VornUnifiedModelRowItem>& rows);
    void setConfiguredModel(std::string model);

    // The models that pass the filter now.
    std::vector<VornUnifiedModelRowItem> shownRows() const;
    Gtk::Entry& searchField() { return search_; }
    Gtk::Button& clearSearchButton() { return clearSearch_; }
    Gtk::Button& chip(VornAIModelFilterCategory category);
    Gtk::ListView& list() { return list_; }
    bool showsEmptyMessage() const;
    // Picks the shown model at `position`, as a click on its row does.
    void activate(guint position);

private:
    class RowObject;

    void stateChanged();
    bool passes(gpointer item) const;
    void showCount();
    // Lists more of the filtered models once the view nears the end of those listed.
    void listMoreNearTheEnd();

    VornAIUnifiedSettingsUIState& state_;
    const VornColor accent_;
    const VornLanguage language_;
    const OnPick onPick_;
    std::string configuredModel_;
    // What the filter last ran with; the state's own values are compared against it.
    std::string appliedQuery_;
    std::string loweredQuery_;
    VornAIModelFilterCategory appliedCategory_ = VornAIModelFilterCategory::all;

    Glib::RefPtr<Gio::ListStore<RowObject>> store_;
    Glib::RefPtr<Gtk::Filter> filter_;
    Glib::RefPtr<Gtk::FilterListModel> filtered_;
    Glib::RefPtr<Gtk::SliceListModel> listed_;
    std::map<VornModelRowView*, Glib::RefPtr<RowObject>> bound_;

    Gtk::Entry search_;
    Gtk::Button clearSearch_;
    std::array<Gtk::Button*, 7> chips_{};
    Gtk::Stack stack_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListView list_;
    Gtk::Label empty_;
    ScopedConnection stateConnection_;
};

}  // namespace vorn
