#include "app/Views/KavoCountText.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/stylecontext.h>

namespace vorn {

KavoCountText::KavoCountText(std::string text) : text_(std::move(text)) {}

void KavoCountText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (!layout_) return;
    int oldWidth = 0;
    int oldHeight = 0;
    layout_->get_pixel_size(oldWidth, oldHeight);
    // The layout keeps the style's font until the style changes, which measures again.
    layout_->set_text(text_);
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    if (width != oldWidth || height != oldHeight)
        queue_resize();
    else
        queue_draw();
}

Gtk::SizeRequestMode KavoCountText::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void KavoCountText::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                  int& naturalBaseline) const {
    // Measured again after a change of style, which may bring another font.
    layout_ = const_cast<KavoCountText*>(this)->create_pango_layout(text_);
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? width : height;
    minimumBaseline = naturalBaseline = -1;
}

void KavoCountText::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!layout_) return;
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    const graphene_point_t centred{static_cast<float>(get_width() - width) / 2,
                                   static_cast<float>(get_height() - height) / 2};
    const GdkRGBA colour = *get_style_context()->get_color().gobj();
    gtk_snapshot_save(snapshot->gobj());
    gtk_snapshot_translate(snapshot->gobj(), &centred);
    gtk_snapshot_append_layout(snapshot->gobj(), layout_->gobj(), &colour);
    gtk_snapshot_restore(snapshot->gobj());
}

}  // namespace vorn
