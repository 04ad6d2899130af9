/*
 * Shows a searchable list of models and reports the one activated. Search text and category live
 * in the shared UI state: the controls write there, and its signal brings the change back to
 * stateChanged(), which updates the controls and the filter. Rows pass from store_ through
 * filtered_ to listed_, a slice that starts at 40 rows and grows on scrolling. bound_ tracks the
 * row views in use, so a new configured model reaches them without rebuilding the list.
 */
#include "kit/UI/VornAllModelsBrowser.hpp"

#include "kit/Cloud/VornAIModelSelection.hpp"
#include "kit/Cloud/VornModelRowSearchText.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornModelRowView.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <gtk/gtk.h>
#include <gtkmm/image.h>
#include <gtkmm/noselection.h>
#include <gtkmm/signallistitemfactory.h>

namespace vorn {

namespace {

// Enough rows to fill the view several times over.
constexpr guint listedPage = 40;

}  // namespace

// One model as an item of the list's store, with its texts lower-cased for the search.
class VornAllModelsBrowser::RowObject : public Glib::Object {
public:
    static Glib::RefPtr<RowObject> create(VornUnifiedModelRowItem row) {
        return Glib::make_refptr_for_instance(new RowObject(std::move(row)));
    }
    const VornUnifiedModelRowItem& row() const { return row_; }
    const VornModelRowSearchText& searchText() const { return searchText_; }

private:
    // searchText_ is made from the member row_, as the parameter has been moved from by then. This
    // needs row_ to stay declared before searchText_, since members are built in the order of
    // declaration.
    explicit RowObject(VornUnifiedModelRowItem row) : row_(std::move(row)), searchText_(row_) {}
    VornUnifiedModelRowItem row_;
    VornModelRowSearchText searchText_;
};

// The applied query and category start at the state's values, so the stateChanged() call at the
// end finds nothing new to filter and only sets up the chips and the clear button.
VornAllModelsBrowser::VornAllModelsBrowser(VornAIUnifiedSettingsUIState& state, VornColor accent, VornLanguage language,
                                           OnPick onPick)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 10),
      state_(state),
      accent_(accent),
      language_(language),
      onPick_(std::move(onPick)),
      appliedQuery_(state.state().get().searchQuery),
      loweredQuery_(UnicodeText::lowercased(UnicodeText::trimmed(appliedQuery_))),
      appliedCategory_(state.state().get().selectedCategory),
      store_(Gio::ListStore<RowObject>::create()) {
    // Search row.
    auto* searchRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    searchRow->add_css_class("vorn-models-search");
    auto* glass = Gtk::make_managed<Gtk::Image>();
    glass->set_from_icon_name(vornSymbolIconName("magnifyingglass"));
    glass->set_pixel_size(12);
    search_.set_hexpand(true);
    search_.set_has_frame(false);
    search_.set_placeholder_text(vornText("Search models (ChatGPT, Claude, Gemini, free…)",
                                          "Model ara (ChatGPT, Claude, Gemini, ücretsiz…)", language));
    search_.set_text(state.state().get().searchQuery);
    // Connected after the first set_text, so filling the field from the state is not written back
    // to it.
    search_.signal_changed().connect([this] { state_.setSearchQuery(search_.get_text()); });
    clearSearch_.set_icon_name(vornSymbolIconName("xmark.circle.fill"));
    VornTooltip::set(clearSearch_, vornText("Clear search", "Aramayı temizle", language));
    VornPlainButtonStyle::apply(clearSearch_);
    // Emptying the field emits its changed signal, so clearing takes the same path as typing.
    clearSearch_.signal_clicked().connect([this] { search_.set_text(""); });
    searchRow->append(*glass);
    searchRow->append(search_);
    searchRow->append(clearSearch_);
    append(*searchRow);

    // Category chips.
    auto* chipBox = Gtk::make_managed<VornFlowBox>(6, 6);
    for (const VornAIModelFilterCategory category : VornAIModelFilterCategories::allCases) {
        auto* button = Gtk::make_managed<Gtk::Button>(VornAIModelFilterCategories::title(category, language));
        VornPlainButtonStyle::apply(*button);
        button->add_css_class("vorn-models-chip");
        VornComputedStyle::set(*button, {{"background-color", accent_.css(), ".chosen"}});
        button->signal_clicked().connect([this, category] { state_.selectCategory(category); });
        chips_[static_cast<std::size_t>(category)] = button;
        chipBox->append(*button);
    }
    append(*chipBox);

    // The list, made lazily: only rows near the view get a widget. GTK 4.8's list view keeps up to
    // 200 rows built and makes them anew whenever the filter changes, which costs more than a frame
    // per keystroke; so it is given the filtered models a page at a time, and more as it scrolls.
    // gtkmm 4.8 has no wrapper of the custom filter.
    filter_ = Glib::wrap(GTK_FILTER(gtk_custom_filter_new(
        [](gpointer item, gpointer self) -> gboolean { return static_cast<VornAllModelsBrowser*>(self)->passes(item); },
        this, nullptr)));
    filtered_ = Gtk::FilterListModel::create(store_, filter_);
    auto factory = Gtk::SignalListItemFactory::create();
    factory->signal_setup().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        item->set_child(*Gtk::make_managed<VornModelRowView>(accent_, language_));
    });
    factory->signal_bind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        auto* view = dynamic_cast<VornModelRowView*>(item->get_child());
        auto object = std::dynamic_pointer_cast<RowObject>(item->get_item());
        if (!view || !object) return;
        // The selection is worked out from configuredModel_ at bind time, so rows scrolled into
        // view later are marked without another call to setConfiguredModel().
        view->show(object->row(), VornAIModelSelection::isRowSelected(object->row(), configuredModel_));
        bound_[view] = object;
    });
    factory->signal_unbind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
        // A view must leave the map when its row is unbound, or setConfiguredModel() would mark it
        // by a model it no longer shows.
        if (auto* view = dynamic_cast<VornModelRowView*>(item->get_child())) bound_.erase(view);
    });
    listed_ = Gtk::SliceListModel::create(filtered_, 0, listedPage);
    list_.set_model(Gtk::NoSelection::create(listed_));
    list_.set_factory(factory);
    list_.set_single_click_activate(true);
    list_.add_css_class("vorn-model-list");

    list_.signal_activate().connect([this](guint position) { activate(position); });
    scroller_.set_child(list_);
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_.set_min_content_height(160);
    scroller_.set_max_content_height(260);
    // Together with the two limits, this makes the list as tall as its rows need between 160 and
    // 260 pixels; beyond that it scrolls.
    scroller_.set_propagate_natural_height(true);
    scroller_.get_vadjustment()->signal_value_changed().connect([this] { listMoreNearTheEnd(); });
    empty_.set_text(vornText("No models match this filter.", "Bu filtreyle eşleşen model bulunamadı.", language));
    empty_.set_xalign(0);
    empty_.add_css_class("vorn-models-empty");
    stack_.add(scroller_, "list");
    stack_.add(empty_, "empty");
    // Lets the stack shrink to the short message instead of keeping the list's height.
    stack_.set_vhomogeneous(false);
    append(stack_);
    // No change is emitted for a store that is empty from the start, so showCount() is also called
    // once below.
    filtered_->signal_items_changed().connect([this](guint, guint, guint) { showCount(); });

    stateConnection_ = state_.state().signalChanged().connect([this](const auto&) { stateChanged(); });
    stateChanged();
    showCount();
}

// Run by the filter for each model it checks. It reads the applied values, not the state, so these
// must be updated before the filter is told of a change.
bool VornAllModelsBrowser::passes(gpointer item) const {
    // The item arrives as a C object, and its existing C++ wrapper is the RowObject put in the
    // store. An item without one is left out.
    const auto* object = dynamic_cast<const RowObject*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(item)));
    if (!object || !object->row().passes(appliedCategory_)) return false;
    return loweredQuery_.empty() || object->searchText().contains(loweredQuery_);
}

void VornAllModelsBrowser::stateChanged() {
    const auto& shown = state_.state().get();
    const bool queryChanged = shown.searchQuery != appliedQuery_;
    const bool categoryChanged = shown.selectedCategory != appliedCategory_;
    // The comparison keeps typing undisturbed: text that came from this field is not set again,
    // which could move the cursor.
    if (search_.get_text().raw() != shown.searchQuery) search_.set_text(shown.searchQuery);
    clearSearch_.set_visible(!shown.searchQuery.empty());
    for (const VornAIModelFilterCategory category : VornAIModelFilterCategories::allCases) {
        Gtk::Button& button = chip(category);
        if (category == shown.selectedCategory) {
            button.add_css_class("chosen");
        } else {
            button.remove_css_class("chosen");
        }
    }
    // Changes of the state that concern other sections, such as one being folded, end here.
    if (!queryChanged && !categoryChanged) return;
    appliedQuery_ = shown.searchQuery;
    std::string lowered = UnicodeText::lowercased(UnicodeText::trimmed(appliedQuery_));
    // A typed letter only narrows the list and a deleted one only widens it, so the list model
    // checks only the rows that can change.
    GtkFilterChange change = GTK_FILTER_CHANGE_DIFFERENT;
    // From gem to gemi the new query contains the old one, so only rows that passed need another
    // check. A new category can both add and remove rows and stays at DIFFERENT.
    if (!categoryChanged && lowered.find(loweredQuery_) != std::string::npos) change = GTK_FILTER_CHANGE_MORE_STRICT;
    // From gemi to gem the old query contains the new one. If only outer spaces changed, both
    // tests hold and this one stands, with no row changing.
    if (!categoryChanged && loweredQuery_.find(lowered) != std::string::npos) change = GTK_FILTER_CHANGE_LESS_STRICT;
    loweredQuery_ = std::move(lowered);
    appliedCategory_ = shown.selectedCategory;
    // Back to one page before the filter runs, so the list does not build rows for a slice grown
    // by earlier scrolling.
    listed_->set_size(listedPage);
    gtk_filter_changed(filter_->gobj(), change);
}

void VornAllModelsBrowser::listMoreNearTheEnd() {
    const auto adjustment = scroller_.get_vadjustment();
    // True once at most one view height is left below the visible part. With a page of 260 and an
    // upper end of 1600, that starts at value 1080, as 1080 + 520 = 1600.
    const bool nearTheEnd = adjustment->get_value() + 2 * adjustment->get_page_size() >= adjustment->get_upper();
    // The size is the slice's limit, not the number of rows in it. With 95 matches it goes from 40
    // to 80 to 120 and then stops, as 120 is not below 95.
    if (nearTheEnd && listed_->get_size() < filtered_->get_n_items())
        listed_->set_size(listed_->get_size() + listedPage);
}

void VornAllModelsBrowser::showCount() {
    stack_.set_visible_child(filtered_->get_n_items() == 0 ? static_cast<Gtk::Widget&>(empty_) : scroller_);
}

void VornAllModelsBrowser::setRows(const std::vector<VornUnifiedModelRowItem>& rows) {
    std::vector<Glib::RefPtr<RowObject>> objects;
    objects.reserve(rows.size());
    for (const VornUnifiedModelRowItem& row : rows) objects.push_back(RowObject::create(row));
    // A single splice swaps all rows in one change, so the filter and the list do not react row by
    // row. It also works for an empty store or an empty new list.
    store_->splice(0, store_->get_n_items(), objects);
}

void VornAllModelsBrowser::setConfiguredModel(std::string model) {
    configuredModel_ = std::move(model);
    for (auto& [view, object] : bound_)
        view->setSelected(VornAIModelSelection::isRowSelected(object->row(), configuredModel_));
}

// Gives what passes the filter, not just the listed page: with 95 matches and 40 listed it returns
// 95 rows.
std::vector<VornUnifiedModelRowItem> VornAllModelsBrowser::shownRows() const {
    std::vector<VornUnifiedModelRowItem> rows;
    for (guint i = 0; i < filtered_->get_n_items(); ++i) {
        if (auto object = std::dynamic_pointer_cast<RowObject>(filtered_->get_object(i))) rows.push_back(object->row());
    }
    return rows;
}

Gtk::Button& VornAllModelsBrowser::chip(VornAIModelFilterCategory category) {
    return *chips_[static_cast<std::size_t>(category)];
}

bool VornAllModelsBrowser::showsEmptyMessage() const { return stack_.get_visible_child_name() == "empty"; }

void VornAllModelsBrowser::activate(guint position) {
    // The position counts within listed_, but that slice starts at offset 0, so the same index
    // finds the row in filtered_. A position past the end gives null and picks nothing.
    auto object = std::dynamic_pointer_cast<RowObject>(filtered_->get_object(position));
    if (object && onPick_) onPick_(object->row());
}

}  // namespace vorn
