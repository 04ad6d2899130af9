/*
 * Lays out an optional title and a menu button whose label repeats the menu's chosen entry. A
 * choice or a re-read preference changes the menu first; its signal then refreshes the label.
 */
#include "kit/Design/VornLanguagePicker.hpp"
#include "kit/Design/VornTooltip.hpp"

namespace vorn {
namespace {

constexpr int minimumUntitledWidth = 190;
// About 260 points with the button's padding and arrow.
constexpr int maximumUntitledLabelChars = 26;

}  // namespace

VornLanguagePicker::VornLanguagePicker(std::optional<std::string> title, VornLanguage language, bool showTitle,
                                       VornLanguagePickerState::OnSelect onSelect)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 10),
      title_(title ? std::move(*title) : VornLanguagePickerState::defaultTitle(language)),
      menu_(*this, language, std::move(onSelect)) {
    if (showTitle) {
        titleLabel_.set_text(title_);
        titleLabel_.set_xalign(0);
        titleLabel_.set_hexpand(true);
        append(titleLabel_);
    }

    buttonLabel_.set_ellipsize(Pango::EllipsizeMode::END);
    buttonLabel_.set_xalign(0);
    if (!showTitle) {
        set_size_request(minimumUntitledWidth, -1);
        // Caps the width the label asks for; a longer entry ends in an ellipsis.
        buttonLabel_.set_max_width_chars(maximumUntitledLabelChars);
        button_.set_hexpand(true);
    }
    button_.set_child(buttonLabel_);
    button_.set_always_show_arrow(true);
    // The title is kept even when its label is not shown, since the tooltip still needs it.
    VornTooltip::set(button_, title_);
    menu_.attachTo(button_);
    append(button_);

    menu_.signalSelectionChanged().connect([this] { showSelection(); });
    signal_map().connect([this] { menu_.syncFromDefaults(); });
    // The signal reports later changes only, so the first label is filled in here.
    showSelection();
}

void VornLanguagePicker::showSelection() { buttonLabel_.set_text(menu_.selectedLabel()); }

}  // namespace vorn
