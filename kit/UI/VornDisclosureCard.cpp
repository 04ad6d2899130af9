/*
 * A card with a clickable header that shows or hides content made on demand. Whether it is open is
 * not stored here: the host's isExpanded callback answers that, and sync() brings the chevron,
 * title, spacing and content into line with the answer. The constructor ends with sync(), so a
 * card whose host already reports it open starts with its content.
 */
#include "kit/UI/VornDisclosureCard.hpp"

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {

VornDisclosureCard::VornDisclosureCard(std::string title, std::function<bool()> isExpanded,
                                       std::function<void()> toggle, MakeContent makeContent)
    : isExpanded_(std::move(isExpanded)), makeContent_(std::move(makeContent)) {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-disclosure-card");
    card->set_hexpand(true);
    card->append(inner_);
    append(*card);
    set_hexpand(true);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 7);
    chevron_.symbol().set_pixel_size(10);
    chevron_.set_size_request(12, -1);
    chevron_.symbol().add_css_class("vorn-text-secondary");
    title_.set_text(title);
    title_.set_xalign(0);
    title_.set_hexpand(true);
    vornWrapAtWords(title_);
    title_.add_css_class("vorn-disclosure-title");
    row->append(chevron_);
    row->append(title_);
    header_.set_child(*row);
    VornPlainButtonStyle::apply(header_);
    // toggle() must run before sync(), which asks the host for the state that toggle() has just
    // changed.
    header_.signal_clicked().connect([this, toggle = std::move(toggle)] {
        toggle();
        sync();
    });
    inner_.append(header_);
    sync();
}

void VornDisclosureCard::setTitle(const std::string& title) { title_.set_text(title); }

// If the host changes the state by other means than a click, it has to call this for the card to
// follow.
void VornDisclosureCard::sync() {
    const bool open = isExpanded_();
    chevron_.symbol().set_from_icon_name(vornSymbolIconName(open ? "chevron.down" : "chevron.right"));
    if (open) {
        title_.add_css_class("open");
    } else {
        title_.remove_css_class("open");
    }
    inner_.set_spacing(open ? 12 : 0);
    // content_ records whether content is in place, so repeated calls in the same state neither
    // build it twice nor remove it twice. Closing clears the pointer, and the next opening calls
    // makeContent_ again.
    if (open && !content_) {
        content_ = makeContent_();
        inner_.append(*content_);
    } else if (!open && content_) {
        inner_.remove(*content_);
        content_ = nullptr;
    }
}

}  // namespace vorn
