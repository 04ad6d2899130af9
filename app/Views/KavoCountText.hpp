#pragma once

#include <memory>
#include <string>

#include <gtkmm/widget.h>

#include "app/Views/KavoShapedFigures.hpp"

namespace vorn {

// A count that changes often (figures and signs such as + and /), styled like a label. A new
// count that needs no other size only redraws the widget: a label asks the whole window to lay
// out again for every new text, which costs far more than drawing a count. Each text is laid out
// once per font and direction and then drawn from its kept glyphs.
class KavoCountText : public Gtk::Widget {
public:
    explicit KavoCountText(std::string text);
    ~KavoCountText() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // Made again only when the widget's Pango context changes (font, direction, resolution), so the
    // texts laid out before stay while the count takes new sizes.
    KavoShapedFigures& figures() const;

    std::string text_;
    // The widget's own Pango context, which GTK keeps to the style's font and the direction; the
    // measures lay their texts out in it.
    const Glib::RefPtr<Pango::Context> pangoContext_;
    mutable std::unique_ptr<KavoShapedFigures> figures_;
    mutable guint figuresContextSerial_ = 0;
};

}  // namespace vorn
