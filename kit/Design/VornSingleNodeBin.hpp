#pragma once

#include <gtkmm/snapshot.h>
#include <gtkmm/widget.h>

#include "kit/Design/VornGtkRelease.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// Draws the children of `widget` as one render node. GTK 4.8's cairo renderer visits every node of
// a window on every frame, whatever changed, so a part made of many small widgets (boxes, labels,
// rounded backgrounds, borders) costs each frame as much as its node count; drawn as one node it
// costs one, and is drawn again only when something inside it changes. That cost is GTK 4.8's cairo
// renderer's, not GTK's interface: on any other release, and in a window drawn with OpenGL (where the
// one node saved nothing measurable), the children are drawn as GTK draws them.
void vornSnapshotChildrenAsOneNode(Gtk::Widget& widget, const Glib::RefPtr<Gtk::Snapshot>& snapshot);

// Holds one child, laid out as its own, and draws it as one render node. The bin shows while its
// child does, so a hidden child leaves no gap in a box.
class VornSingleNodeBin : public Gtk::Widget {
public:
    VornSingleNodeBin();
    explicit VornSingleNodeBin(Gtk::Widget& child);
    ~VornSingleNodeBin() override;
    VornSingleNodeBin(const VornSingleNodeBin&) = delete;
    VornSingleNodeBin& operator=(const VornSingleNodeBin&) = delete;

    // The GTK whose cairo renderer's cost the one node saves.
    static constexpr VornGtkRelease writtenFor{.major = 4, .minor = 8};
    // Whether the children of a realized `widget` are drawn as one node: on that GTK, in a window it draws
    // with cairo.
    static bool drawsAsOneNode(Gtk::Widget& widget);

    // The bin holds the child until it is given another one or goes.
    void setChild(Gtk::Widget& child);

protected:
    void compute_expand_vfunc(bool& hexpand, bool& vexpand) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void releaseChild();

    ScopedConnection childVisibility_;
};

}  // namespace vorn
