/*
 * Draws one service's logo in a square centred in whatever room the parent allots. Whether the
 * template has drawn artwork is settled once, at construction, and that answer decides both
 * whether mapping the widget asks the loader for a favicon and which way the snapshot paints. A
 * new image from the loader only queues a redraw; the next snapshot then reads the image from the
 * loader.
 */
#include "app/Views/KavoServiceLogoView.hpp"

#include <gtk/gtk.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/snapshot.h>

#include <algorithm>

#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoServiceArtwork.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {

// The artwork test reads the member templateID_, since the parameter has been moved from by then;
// it relies on templateID_ being declared before builtInArtwork_.
KavoServiceLogoView::KavoServiceLogoView(std::string templateID, std::string urlString, std::uint32_t accentHex,
                                         std::string fallbackSymbol, double size, bool dimmed)
    : templateID_(std::move(templateID)),
      urlString_(std::move(urlString)),
      accentHex_(accentHex),
      fallbackSymbol_(std::move(fallbackSymbol)),
      size_(size),
      dimmed_(dimmed),
      builtInArtwork_(hasBuiltInArtwork(templateID_)),
      faviconLoader_(KavoFaviconLoader::create()) {
    set_overflow(Gtk::Overflow::HIDDEN);
    // The lambda holds a bare this, so the connection lives in a member, declared after the loader
    // and therefore destroyed before it.
    imageConnection_ = faviconLoader_->signalImageChanged().connect([this] { queue_draw(); });
    // Built-in logos never fetch anything; every other logo asks once, when it first appears.
    signal_map().connect([this] {
        if (!builtInArtwork_) faviconLoader_->loadIfNeeded(urlString_);
    });
}

bool KavoServiceLogoView::hasBuiltInArtwork(const std::string& templateID) {
    return KavoServiceArtwork::hasArtwork(templateID);
}

void KavoServiceLogoView::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimum_baseline,
                                        int& natural_baseline) const {
    // Both orientations get the same answer, cut down to whole pixels, and -1 tells GTK that there
    // is no baseline.
    minimum = natural = static_cast<int>(size_);
    minimum_baseline = natural_baseline = -1;
}

void KavoServiceLogoView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const float side = static_cast<float>(size_);
    // In a widget 40 wide, a logo of size 24 starts at x = 8.
    const float x = (static_cast<float>(get_width()) - side) / 2;
    const float y = (static_cast<float>(get_height()) - side) / 2;
    GtkSnapshot* s = snapshot->gobj();
    gtk_snapshot_save(s);
    const graphene_point_t origin = GRAPHENE_POINT_INIT(x, y);
    gtk_snapshot_translate(s, &origin);
    GskRoundedRect clip;
    const graphene_rect_t square = GRAPHENE_RECT_INIT(0, 0, side, side);
    gsk_rounded_rect_init_from_rect(&clip, &square, 0.24f * side);
    gtk_snapshot_push_rounded_clip(s, &clip);
    // The opacity goes inside the clip and is popped first below; pushes and pops must stay paired
    // under the same condition.
    if (dimmed_) gtk_snapshot_push_opacity(s, 0.55);
    // Drawn afresh from the size on every snapshot; GTK keeps the node while nothing changes.
    if (builtInArtwork_)
        KavoServiceArtwork::draw(templateID_, snapshot->append_cairo(&square), side);
    else
        snapshotFallback(snapshot, side);
    if (dimmed_) gtk_snapshot_pop(s);
    gtk_snapshot_pop(s);
    gtk_snapshot_restore(s);
}

void KavoServiceLogoView::snapshotFallback(const Glib::RefPtr<Gtk::Snapshot>& snapshot, float side) {
    GtkSnapshot* s = snapshot->gobj();
    const auto accent = VornColor::fromHex(accentHex_, 1);
    const GdkRGBA tint = KavoViewKit::rgba(accent.withOpacity(0.22));
    const graphene_rect_t square = GRAPHENE_RECT_INIT(0, 0, side, side);
    // The tint goes down first, so it shows through transparent parts of a favicon and around the
    // symbol.
    gtk_snapshot_append_color(s, &tint, &square);

    if (const auto& image = faviconLoader_->image()) {
        // Fitted inside the square with its aspect ratio kept, 10 % margin on every edge.
        const float box = side * 0.8f;
        const float w = static_cast<float>(image->get_width());
        const float h = static_cast<float>(image->get_height());
        // The tighter side decides, and small images are enlarged too: with side 50 the box is 40,
        // so a 32 by 16 icon scales by min(1.25, 2.5) = 1.25 and lands as 40 by 20 at (5, 15).
        const float scale = std::min(box / w, box / h);
        const graphene_rect_t placed =
            GRAPHENE_RECT_INIT((side - w * scale) / 2, (side - h * scale) / 2, w * scale, h * scale);
        gtk_snapshot_append_texture(s, image->gobj(), &placed);
        return;
    }
    const float glyph = 0.52f * side;
    auto theme = Gtk::IconTheme::get_for_display(get_display());
    auto icon = theme->lookup_icon(vornSymbolIconName(fallbackSymbol_), static_cast<int>(glyph), get_scale_factor(),
                                   Gtk::TextDirection::NONE, Gtk::IconLookupFlags::FORCE_SYMBOLIC);
    // Leaves the bare tint, and returns before the save below so that the snapshot's stack stays
    // balanced.
    if (!icon) return;
    gtk_snapshot_save(s);
    const graphene_point_t offset = GRAPHENE_POINT_INIT((side - glyph) / 2, (side - glyph) / 2);
    gtk_snapshot_translate(s, &offset);
    const GdkRGBA edge = KavoViewKit::rgba(accent);
    // GTK takes the foreground, error, warning and success colours here; giving all four the
    // accent keeps the symbol in one colour.
    const GdkRGBA colours[] = {edge, edge, edge, edge};
    gtk_symbolic_paintable_snapshot_symbolic(GTK_SYMBOLIC_PAINTABLE(icon->gobj()), s, glyph, glyph, colours, 4);
    gtk_snapshot_restore(s);
}

}  // namespace vorn
