#pragma once

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

namespace vorn {

// Holds one child and, while held, shows the child's drawing as it was when held instead of the child: one
// picture, the same node on every frame, which the child's changes no longer reach (a child already waiting
// to be drawn asks the window for no further frames). Made for what lies under the privacy lock, which keeps
// running but has nothing new to show. The child is still laid out, and the picture is taken again when the
// size changes.
class KavoHeldDrawingBin : public Gtk::Widget {
public:
    explicit KavoHeldDrawingBin(Gtk::Widget& child);
    ~KavoHeldDrawingBin() override;

    // Holding again while held keeps the picture; letting go draws the child again at once.
    void setHeld(bool held);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void takePicture();
    void dropPicture();

    Gtk::Widget& child_;
    bool held_ = false;
    // A cairo node that paints the picture: drawn again, it copies only the frame's damage of it.
    GskRenderNode* picture_ = nullptr;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int pictureScale_ = 0;
};

}  // namespace vorn
