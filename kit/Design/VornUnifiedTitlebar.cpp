#include "kit/Design/VornUnifiedTitlebar.hpp"

#include "kit/Design/VornSingleNodeBin.hpp"

namespace vorn {

void vornConfigureUnifiedTitlebar(Gtk::Window& window, VornUnifiedTitlebarMode) {
    // Both modes look the same here: there is no toolbar to unify, only the title bar to hide.
    auto* empty = Gtk::make_managed<Gtk::Box>();
    empty->set_visible(false);
    window.set_titlebar(*empty);
}

VornUnifiedHeaderBar::VornUnifiedHeaderBar(double minHeight, double trailingPadding, double verticalPadding,
                                           const char* styleClass, double fullscreenLeading, double trafficLightGap)
    : fullscreenLeading_(fullscreenLeading), gap_(trafficLightGap) {
    set_child(row_);
    row_.set_size_request(-1, static_cast<int>(minHeight));
    row_.set_valign(Gtk::Align::FILL);
    content_.set_hexpand(true);
    content_.set_valign(Gtk::Align::CENTER);
    leadingButtons_.set_valign(Gtk::Align::CENTER);
    trailingButtons_.set_valign(Gtk::Align::CENTER);
    trailingButtons_.set_margin_start(static_cast<int>(gap_));
    // The window buttons are drawn as one node each side: they change only under the pointer.
    row_.append(*Gtk::make_managed<VornSingleNodeBin>(leadingButtons_));
    row_.append(content_);
    row_.append(*Gtk::make_managed<VornSingleNodeBin>(trailingButtons_));
    row_.set_margin_end(static_cast<int>(trailingPadding));
    row_.set_margin_top(static_cast<int>(verticalPadding));
    row_.set_margin_bottom(static_cast<int>(verticalPadding));
    add_css_class(styleClass);
    leadingButtons_.property_empty().signal_changed().connect([this] { measure(); });
    measure();
}

void VornUnifiedHeaderBar::measure() {
    // Buttons at the leading edge push the content clear of them; without any there, the content
    // keeps only the small full-screen margin instead of room for buttons that are elsewhere.
    if (leadingButtons_.get_empty()) {
        leadingButtons_.set_visible(false);
        row_.set_margin_start(static_cast<int>(fullscreenLeading_));
        content_.set_margin_start(0);
    } else {
        leadingButtons_.set_visible(true);
        row_.set_margin_start(static_cast<int>(fullscreenLeading_));
        content_.set_margin_start(static_cast<int>(gap_));
    }
}

}  // namespace vorn
