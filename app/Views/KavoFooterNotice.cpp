/*
 * Rebuilds the notice from nothing at each update: the old rows go, the subclass adds its rows
 * through addRow(), and the texts gathered on the way decide whether the notice is visible.
 */
#include "app/Views/KavoFooterNotice.hpp"

#include "app/Views/KavoViewKit.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {

// Makes no rows yet: fill() is pure virtual and the subclass is not constructed at this point.
KavoFooterNotice::KavoFooterNotice(KavoWindowPresentation& presentation, const Published<VornLanguage>& language,
                                   std::string rowClass)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8),
      presentation_(presentation),
      language_(language),
      rowClass_(std::move(rowClass)) {
    languageChanged_ = language_.signalChanged().connect([this](const auto&) { update(); });
    lockChanged_ = presentation_.isPrivacyLocked().signalChanged().connect([this](bool) { update(); });
}

void KavoFooterNotice::update() {
    while (auto* row = get_first_child()) remove(*row);
    // Cleared together with the rows, or old texts would keep an empty notice visible.
    texts_.clear();
    fill(language_.get());
    set_visible(!texts_.empty() && !presentation_.isPrivacyLocked().get());
}

Gtk::Box& KavoFooterNotice::addRow(std::string text, const std::vector<std::string>& unbroken) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->add_css_class(rowClass_);
    row->append(*KavoViewKit::symbol("exclamationmark.triangle.fill", 13, "vorn-warning"));
    // Stored before the label is made; `text` is moved from, so the label reads the stored copy.
    texts_.push_back(std::move(text));
    auto* message = KavoViewKit::label(texts_.back(), "kavo-toast-message");
    vornWrapAtWords(*message, Pango::WrapMode::WORD_CHAR, unbroken);
    message->set_max_width_chars(70);
    message->set_xalign(0);
    message->set_hexpand(true);
    row->append(*message);
    append(*row);
    return *row;
}

}  // namespace vorn
