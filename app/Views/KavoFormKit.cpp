/*
 * Makes the managed widgets that forms are put together from, and lets stored values be shown in
 * them without being written back. A control's signal fires for changes by code as well as by the
 * user, so the show methods raise a flag on the widget while they change it, and the handlers made
 * here check that flag before calling the form's action.
 */
#include "app/Views/KavoFormKit.hpp"

#include <gtkmm/stringlist.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

// Set while a control is moved to a stored value, so its action does not write the value back.
constexpr const char* syncingKey = "vorn-form-syncing";

// The pointer is used only as a flag: anything but null means syncing.
bool isSyncing(Gtk::Widget& widget) { return widget.get_data(syncingKey) != nullptr; }

// GTK runs the handlers within the setter, so the flag is still up when they look. Calls must not
// nest on one widget, as the inner one would lower the flag too early.
template <typename Change>
void whileSyncing(Gtk::Widget& widget, Change&& change) {
    widget.set_data(syncingKey, &widget);
    change();
    widget.set_data(syncingKey, nullptr);
}

}  // namespace

Gtk::Label* KavoFormKit::text(const std::string& text, const char* styleClass) {
    auto* label = KavoViewKit::label(text, styleClass);
    label->set_xalign(0);
    vornWrapAtWords(*label, Pango::WrapMode::WORD_CHAR);
    return label;
}

Gtk::Widget* KavoFormKit::heading(const std::string& symbol, const std::string& title, const char* colourClass) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 7);
    auto* image = KavoViewKit::symbol(symbol, 14, colourClass);
    // Keeps the symbol beside the first line when the title wraps.
    image->set_valign(Gtk::Align::START);
    row->append(*image);
    auto* label = text(title, "kavo-form-heading");
    label->add_css_class(colourClass);
    label->set_hexpand(true);
    row->append(*label);
    return row;
}

// An empty box that takes the spare width and so pushes what follows it to the end of a row.
Gtk::Widget* KavoFormKit::spacer() {
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_hexpand(true);
    return gap;
}

Gtk::Box* KavoFormKit::switchRow(const std::string& title, bool on, std::function<void(bool)> onChange) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    auto* label = text(title, "kavo-settings-row-title");
    label->set_hexpand(true);
    row->append(*label);
    auto* toggle = Gtk::make_managed<Gtk::Switch>();
    toggle->set_valign(Gtk::Align::CENTER);
    // Set before the handler is connected, so the starting value calls nothing.
    toggle->set_active(on);
    VornTooltip::set(*toggle, title);
    // The handler belongs to the switch itself, so the raw pointer it captures does not outlive
    // the switch.
    toggle->property_active().signal_changed().connect([toggle, onChange = std::move(onChange)] {
        if (!isSyncing(*toggle) && onChange) onChange(toggle->get_active());
    });
    row->append(*toggle);
    return row;
}

// Finds the switch as the last child, so nothing may be appended to the row after it, and only
// rows made by switchRow() may be passed.
Gtk::Switch& KavoFormKit::switchOf(Gtk::Box& row) { return *dynamic_cast<Gtk::Switch*>(row.get_last_child()); }

void KavoFormKit::showSwitch(Gtk::Box& row, bool on) {
    auto& toggle = switchOf(row);
    if (toggle.get_active() != on) whileSyncing(toggle, [&] { toggle.set_active(on); });
}

Gtk::DropDown* KavoFormKit::menuPicker(const std::vector<std::string>& titles, int selected, int width,
                                       std::function<void(int)> onChoose) {
    std::vector<Glib::ustring> entries(titles.begin(), titles.end());
    auto* picker = Gtk::make_managed<Gtk::DropDown>(Gtk::StringList::create(entries));
    picker->set_size_request(width, -1);
    picker->set_valign(Gtk::Align::CENTER);
    // Comes before the connection, so the first choice is not reported as the user's.
    showChoice(*picker, selected);
    picker->property_selected().signal_changed().connect([picker, onChoose = std::move(onChoose)] {
        const auto chosen = picker->get_selected();
        // A picker with nothing selected reports the invalid position, which is no index and is
        // not passed on.
        if (!isSyncing(*picker) && chosen != GTK_INVALID_LIST_POSITION && onChoose) onChoose(static_cast<int>(chosen));
    });
    return picker;
}

void KavoFormKit::showChoice(Gtk::DropDown& picker, int selected) {
    const auto count = static_cast<int>(picker.get_model()->get_n_items());
    // With three entries, 2 selects the last one, while 3 and -1 both clear the selection.
    const guint position = selected >= 0 && selected < count ? static_cast<guint>(selected) : GTK_INVALID_LIST_POSITION;
    if (picker.get_selected() != position) whileSyncing(picker, [&] { picker.set_selected(position); });
}

// Needs a picker whose model is a string list, as menuPicker() makes it. Entries are swapped
// inside that model, and only when a title differs, so an unchanged menu is left alone.
void KavoFormKit::showChoice(Gtk::DropDown& picker, const std::vector<std::string>& titles, int selected) {
    auto entries = std::dynamic_pointer_cast<Gtk::StringList>(picker.get_model());
    const auto count = entries->get_n_items();
    bool same = count == titles.size();
    // Stops at the first difference, and does not run at all when the counts differ.
    for (guint index = 0; same && index < count; ++index) same = entries->get_string(index).raw() == titles[index];
    if (!same)
        whileSyncing(picker,
                     [&] { entries->splice(0, count, std::vector<Glib::ustring>(titles.begin(), titles.end())); });
    showChoice(picker, selected);
}

Gtk::Button* KavoFormKit::glassButton(const std::string& symbol, const std::string& title,
                                      std::function<void()> onClick) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornGlassButtonStyle::apply(*button, false);
    button->set_child(*vornMakeSymbolLabel(symbol, title));
    button->signal_clicked().connect(std::move(onClick));
    return button;
}

Gtk::Button* KavoFormKit::primaryButton(const std::string& symbol, const std::string& title,
                                        std::function<void()> onClick) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPrimaryButtonStyle::apply(*button);
    // An empty symbol means a plain text button.
    if (symbol.empty())
        button->set_label(title);
    else
        button->set_child(*vornMakeSymbolLabel(symbol, title));
    button->signal_clicked().connect(std::move(onClick));
    return button;
}

}  // namespace vorn
