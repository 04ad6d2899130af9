/*
 * A clickable row with a coloured dot, a headline and an optional second line. The constructor
 * builds the widgets once; each update rewrites only what differs and then stores the item, which
 * a click passes to the callback.
 */
#include "app/Views/KavoTrayAlertRow.hpp"

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"

namespace vorn {

KavoTrayAlertRow::KavoTrayAlertRow(std::function<void(const KavoNotificationItem&)> open) {
    VornPlainButtonStyle::apply(*this);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    dot_.set_size_request(6, 6);
    dot_.set_valign(Gtk::Align::CENTER);
    dot_.add_css_class("kavo-tray-alert-dot");
    first->append(dot_);
    for (auto* line : {&headline_, &preview_}) {
        line->set_ellipsize(Pango::EllipsizeMode::END);
        line->set_xalign(0);
    }
    headline_.add_css_class("kavo-tray-alert-headline");
    first->append(headline_);
    column_.append(*first);
    preview_.add_css_class("kavo-tray-alert-body");
    column_.append(preview_);
    column_.add_css_class("kavo-tray-row");
    set_child(column_);
    signal_clicked().connect([this, open = std::move(open)] {
        // Read at the click, so updates need no new handler. Before the first update there is no
        // item and a click does nothing.
        if (item_) open(*item_);
    });
}

void KavoTrayAlertRow::update(const KavoNotificationItem& item, const std::string& headline,
                              const std::optional<std::string>& preview) {
    // Compares with the item of the previous update, so item_ may be replaced only at the end.
    if (!item_ || item_->serviceAccentHex != item.serviceAccentHex)
        KavoViewKit::fill(dot_, VornColor::fromHex(item.serviceAccentHex, 1));
    if (headline_.get_text().raw() != headline) headline_.set_text(headline);
    const std::string previewText = preview.value_or("");
    if (preview_.get_text().raw() != previewText) preview_.set_text(previewText);
    // A preview that is present but empty still keeps its line; only an absent one hides it.
    preview_.set_visible(preview.has_value());
    item_ = item;
}

}  // namespace vorn
