#include "app/Views/KavoFeedCard.hpp"

#include <gtkmm/snapshot.h>

#include "app/Views/KavoFeedRoundedShape.hpp"
#include "app/Views/KavoViewKit.hpp"

namespace vorn {

KavoFeedCard::KavoFeedCard(const VornColor& ground, const VornColor& edge)
    : Gtk::Box(Gtk::Orientation::VERTICAL, partSpacing),
      ground_(KavoViewKit::rgba(ground)),
      edge_(KavoViewKit::rgba(edge)) {
    // The edge lies in the padding, where a border would have been.
    add_css_class("kavo-feed-card");
}

KavoFeedCard::~KavoFeedCard() = default;

void KavoFeedCard::paint(const VornColor& ground, const VornColor& edge) {
    ground_ = KavoViewKit::rgba(ground);
    edge_ = KavoViewKit::rgba(edge);
    queue_draw();
}

void KavoFeedCard::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // Drawn from the padding's outer edge: the origin is where the parts begin.
    const graphene_rect_t box = GRAPHENE_RECT_INIT(-inset, -inset, static_cast<float>(get_width()) + 2 * inset,
                                                   static_cast<float>(get_height()) + 2 * inset);
    KavoFeedRoundedShape::fill(snapshot->gobj(), box, cornerRadius, ground_);
    KavoFeedRoundedShape::edge(snapshot->gobj(), box, cornerRadius, edgeWidth, edge_);
    Gtk::Box::snapshot_vfunc(snapshot);
}

}  // namespace vorn
