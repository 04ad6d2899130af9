/*
 * Shows a row of linked toggle buttons with one choice and reports a new choice by its index.
 */
#include "kit/Design/VornSegmentedControl.hpp"
#include "kit/Design/VornTooltip.hpp"

#include <gtkmm/label.h>

namespace vorn {

VornSegmentedControl::VornSegmentedControl(const std::vector<std::string>& titles, int selected,
                                           std::function<void(int)> onChoose)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL), onChoose_(std::move(onChoose)), selected_(selected) {
    add_css_class("linked");
    add_css_class("vorn-segmented");
    set_homogeneous(true);
    set_valign(Gtk::Align::CENTER);

    for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
        auto* segment = Gtk::make_managed<Gtk::ToggleButton>();
        auto* label = Gtk::make_managed<Gtk::Label>(titles[index]);
        label->set_ellipsize(Pango::EllipsizeMode::END);
        segment->set_child(*label);
        VornTooltip::set(*segment, titles[index]);
        // Grouping with the first segment makes GTK switch the others off when one goes on.
        if (!segments_.empty()) segment->set_group(*segments_.front());
        segment->set_active(index == selected);
        segment->signal_toggled().connect([this, segment, index] {
            // A new choice toggles two buttons, and the one going off is ignored here.
            if (!segment->get_active() || index == selected_) return;
            selected_ = index;
            if (onChoose_) onChoose_(index);
        });
        segments_.push_back(segment);
        append(*segment);
    }
}

void VornSegmentedControl::select(int index) {
    // Stored before set_active, so the handler finds the index unchanged and onChoose_ is not
    // called for a selection made in code. An index out of range is stored but leaves the buttons
    // as they are.
    selected_ = index;
    if (index >= 0 && index < static_cast<int>(segments_.size())) segments_[index]->set_active(true);
}

}  // namespace vorn
