#pragma once

#include <string>

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

namespace vorn {

// A short text that changes often, such as an unread count, styled like a label. A new text
// that needs no other size only redraws the widget: a label asks the whole window to lay out
// again for every new text, which costs far more than drawing a count.
class KavoCountText : public Gtk::Widget {
public:
    explicit KavoCountText(std::string text);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    std::string text_;
    // Laid out with the font the style gives, at the last measure or text change.
    mutable Glib::RefPtr<Pango::Layout> layout_;
};

}  // namespace vorn
