/*
 * Builds one row of a model list once and refills it for other models. The constructor lays out
 * three lines: the name with badges, vendor and check mark, then the summary, then a flow box of
 * chips. `show` empties the badge and chip boxes, fills the lines from the given row and hands the
 * selection to `setSelected`, which moves the check mark and the style class together.
 * `setSelected` can also be called by itself, to move the selection without rebuilding the chips.
 */
#include "kit/UI/VornModelRowView.hpp"

#include "kit/Cloud/VornModelRowChips.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/UI/VornToneColors.hpp"

#include <gtkmm/image.h>

namespace vorn {

VornModelRowView::VornModelRowView(VornColor accent, VornLanguage language)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 5), accent_(accent), language_(language) {
    add_css_class("vorn-model-row");
    // The rule is tied to the selected class, so `setSelected` only has to add or remove that
    // class and sets no colour.
    VornComputedStyle::set(*this, {{"border-color", accent_.withOpacity(0.8).css(), ".selected-model"}});
    set_hexpand(true);
    // On a second line rather than cut beside a long badge ("Рекомендуется"): the router's name runs long.
    vornWrapAtWords(name_, Pango::WrapMode::WORD_CHAR);
    name_.set_lines(2);
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    name_.set_xalign(0);
    name_.add_css_class("vorn-model-name");
    vendor_.set_hexpand(true);
    vendor_.set_halign(Gtk::Align::END);
    vendor_.add_css_class("vorn-model-vendor");
    auto* check = Gtk::make_managed<Gtk::Image>();
    check->set_from_icon_name(vornSymbolIconName("checkmark.circle.fill"));
    check->set_pixel_size(13);
    VornComputedStyle::set(*check, {{"color", accent_.css()}});
    checkMark_ = check;
    nameLine_.append(name_);
    nameLine_.append(badges_);
    nameLine_.append(vendor_);
    nameLine_.append(*check);
    vornWrapAtWords(summary_);
    summary_.set_lines(2);
    summary_.set_ellipsize(Pango::EllipsizeMode::END);
    summary_.set_xalign(0);
    summary_.add_css_class("vorn-model-summary");
    chips_ = Gtk::make_managed<VornFlowBox>(5, 4);
    append(nameLine_);
    append(summary_);
    append(*chips_);
}

Gtk::Widget& VornModelRowView::chip(const std::string& text, VornTone tone) {
    return *vornMakeToneCapsule(text, "vorn-model-chip", tone, accent_);
}

// Removes the first child until none is left, so it does nothing on a new row; the managed chips
// are freed as their box lets go of them.
void VornModelRowView::clearChips() {
    while (Gtk::Widget* child = badges_.get_first_child()) badges_.remove(*child);
    while (Gtk::Widget* child = chips_->get_first_child()) chips_->remove(*child);
}

void VornModelRowView::show(const VornUnifiedModelRowItem& row, bool selected) {
    modelId_ = row.id;
    clearChips();
    name_.set_text(row.displayName);
    vendor_.set_text(row.vendor);
    if (row.isManagedAutoRouter) badges_.append(chip(vornText("Recommended", "Önerilen", language_), VornTone::accent));
    if (row.isInstalledLocally) {
        badges_.append(chip(vornText("Ready on this computer", "Bilgisayarda Hazır", language_), VornTone::success));
    }
    summary_.set_text(row.summaryText);
    summary_.set_visible(!row.summaryText.empty());
    const VornModelRowChip price = VornModelRowChips::priceTier(row, language_);
    chips_->append(chip(price.text, price.tone));
    for (const auto& extra :
         {VornModelRowChips::memory(row, language_), VornModelRowChips::capability(row, language_)}) {
        if (extra) chips_->append(chip(extra->text, extra->tone));
    }
    // Storing the opposite first gets past the early return of `setSelected`. On a new row
    // `selected_` is false, so `setSelected(false)` alone would return at once and leave the check
    // mark visible, as widgets are by default.
    selected_ = !selected;
    setSelected(selected);
}

void VornModelRowView::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    checkMark_->set_visible(selected);
    if (selected) {
        add_css_class("selected-model");
    } else {
        remove_css_class("selected-model");
    }
}

}  // namespace vorn
