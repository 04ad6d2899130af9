#include "kit/Design/VornSegmentedControl.hpp"

#include <fmt/format.h>
#include <gtkmm/label.h>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"

namespace vorn {

VornSegmentedControl::VornSegmentedControl(const std::vector<std::string>& titles, int selected, double fontSize,
                                           std::function<void(int)> onChoose)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL), onChoose_(std::move(onChoose)), selected_(selected) {
    using T = VornGlassTokens;
    add_css_class("linked");
    set_homogeneous(true);
    set_valign(Gtk::Align::CENTER);
    const auto look = fmt::format(
        "button {{ font-size: {}px; padding: 3px 8px; min-height: 0; box-shadow: none; background-image: none; "
        "background-color: {}; border: 1px solid {}; }} "
        "button:checked {{ background-color: {}; border-color: {}; font-weight: 600; }}",
        fontSize, T::surface1.css(), T::borderSubtle.css(), T::surface3.css(), T::borderStrong.css());
    for (int index = 0; index < static_cast<int>(titles.size()); ++index) {
        auto* segment = Gtk::make_managed<Gtk::ToggleButton>();
        auto* label = Gtk::make_managed<Gtk::Label>(titles[index]);
        label->set_ellipsize(Pango::EllipsizeMode::END);
        segment->set_child(*label);
        segment->set_tooltip_text(titles[index]);
        VornGlassStyle::applyOwnSheet(*segment, look);
        if (!segments_.empty()) segment->set_group(*segments_.front());
        segment->set_active(index == selected);
        segment->signal_toggled().connect([this, segment, index] {
            if (!segment->get_active() || index == selected_) return;
            selected_ = index;
            if (onChoose_) onChoose_(index);
        });
        segments_.push_back(segment);
        append(*segment);
    }
}

void VornSegmentedControl::select(int index) {
    selected_ = index;
    if (index >= 0 && index < static_cast<int>(segments_.size())) segments_[index]->set_active(true);
}

}  // namespace vorn
