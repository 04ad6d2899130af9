/*
 * A clickable row with a logo, a name and an optional trailing view. Each update gathers the
 * inputs of the logo and of the trailing view into a small value, compares it with the stored one
 * and replaces only the widget whose inputs changed.
 */
#include "app/Views/KavoTrayServiceRow.hpp"

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"

namespace vorn {

KavoTrayServiceRow::KavoTrayServiceRow() {
    VornPlainButtonStyle::apply(*this);
    row_.add_css_class("kavo-tray-row");
    name_.add_css_class("kavo-tray-service-name");
    name_.set_hexpand(true);
    name_.set_xalign(0);
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    row_.append(name_);
    set_child(row_);
}

void KavoTrayServiceRow::update(const KavoServiceInstance& service,
                                const KavoMenuBarPopoverPresentation::ServiceRow& look) {
    if (name_.get_text().raw() != service.name) name_.set_text(service.name);

    Logo logo{service.templateID, service.urlString, service.accentHex, service.symbolName, look.dimmed};
    // On the first update logo_ is empty and so differs, which builds the first logo.
    if (logo_ != logo) {
        if (logoView_) row_.remove(*logoView_);
        logoView_ = Gtk::make_managed<KavoServiceLogoView>(logo.templateID, logo.urlString, logo.accentHex,
                                                           logo.symbolName, 22, logo.dimmed);
        // Prepended, because the name is already in the row and the logo belongs before it.
        row_.prepend(*logoView_);
        logo_ = std::move(logo);
    }

    Trailing trailing{look.countText, look.pillStyle, service.accentHex, look.showsMoon};
    if (trailing_ == trailing) return;
    // A count that only changes its figures keeps its capsule.
    auto* count = dynamic_cast<KavoCountText*>(trailingView_);
    // Going from "3" to "4" in the same style and colour only rewrites the text. On the first
    // update count is null, which ends the test before trailing_ is read.
    if (count && trailing.countText && trailing_->countText && trailing.pillStyle == trailing_->pillStyle &&
        trailing.accentHex == trailing_->accentHex) {
        count->setText(*trailing.countText);
    } else {
        if (trailingView_) row_.remove(*trailingView_);
        // The removed widget may be destroyed, so the pointer must not outlive it. The count comes
        // before the moon, and with neither the row ends at the name.
        trailingView_ = nullptr;
        if (trailing.countText)
            trailingView_ = KavoViewKit::countPill(*trailing.countText, trailing.pillStyle, trailing.accentHex);
        else if (trailing.showsMoon)
            trailingView_ = KavoViewKit::symbol("moon.zzz.fill", 10, "vorn-text-muted");
        if (trailingView_) row_.append(*trailingView_);
    }
    trailing_ = std::move(trailing);
}

}  // namespace vorn
