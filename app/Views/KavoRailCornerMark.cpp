/*
 * Paints a count pill or a dot directly, without child widgets, and asks for the room it takes.
 * measure_vfunc makes the text layout that sizing and painting share, so until GTK has measured
 * the widget, show only stores the new values and snapshot_vfunc paints nothing. After that, show
 * updates the layout in place and asks for a resize only if the wanted size changed. A compact
 * mark keeps the size of the widest pill whatever it shows, so its changes end in a redraw.
 */
#include "app/Views/KavoRailCornerMark.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include <algorithm>

#include "app/Views/KavoViewKit.hpp"

namespace vorn {
namespace {

// A pill or a circle filling `box`.
GskRoundedRect roundedBox(const graphene_rect_t& box) {
    GskRoundedRect rounded;
    // The radius is half the shorter side: a box of 30 by 17 gets 8.5 and fully round ends, and a
    // square becomes a circle.
    gsk_rounded_rect_init_from_rect(&rounded, &box, std::min(box.size.width, box.size.height) / 2);
    return rounded;
}

// The widest count a pill shows.
constexpr const char* widestCount = "99+";
const VornColor compactPillBorder = VornColor::white(0.85);
constexpr float dotOutlineSpread = 0.75F;

}  // namespace

KavoRailCornerMark::KavoRailCornerMark(bool compact, const KavoSidebarRailPresentation::PillStyle& pillStyle,
                                       std::uint32_t accentHex)
    : compact_(compact),
      pillFill_(KavoViewKit::pillFill(pillStyle, accentHex)),
      accent_(VornColor::fromHex(accentHex, 1)),
      pangoContext_(get_pango_context()) {
    // The style gives the count's font and colour; the pill is drawn here.
    add_css_class("kavo-rail-corner-mark");
    if (compact) add_css_class("compact");
    add_css_class(pillStyle.darkText ? "vorn-dark-text" : "vorn-light-text");
    // Clicks pass through to the widget underneath.
    set_can_target(false);
    set_halign(Gtk::Align::END);
    set_valign(compact ? Gtk::Align::START : Gtk::Align::CENTER);
}

void KavoRailCornerMark::show(Mark mark, const std::optional<std::string>& countText) {
    // Only a pill keeps its text, so a dot shown again with another count is no change; a pill
    // without a count gets an empty text.
    const std::string text = mark == Mark::countPill ? countText.value_or("") : "";
    if (mark == mark_ && text == countText_) return;
    // Taken before the fields change, since wantedSize reads mark_ and layout_.
    const Size before = layout_ ? wantedSize() : Size{};
    mark_ = mark;
    countText_ = text;
    // The first measure will build the layout from the stored text.
    if (!layout_) return;
    layout_->set_text(countText_);
    // A wide mark going from a dot to a pill usually needs new room; a count of the same size as
    // the last only needs painting.
    if (wantedSize() != before)
        queue_resize();
    else
        queue_draw();
}

// The size does not depend on the other dimension, so that argument is ignored. layout_ and
// compactSize_ are filled before wantedSize, which reads them.
void KavoRailCornerMark::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                       int& minimumBaseline, int& naturalBaseline) const {
    const auto laidOut = [this](const std::string& text) {
        auto layout = Pango::Layout::create(pangoContext_);
        layout->set_text(text);
        return layout;
    };
    layout_ = laidOut(countText_);
    if (compact_) compactSize_ = pillSize(laidOut(widestCount));
    const Size size = wantedSize();
    minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? size.width : size.height;
    minimumBaseline = naturalBaseline = -1;
}

// Needs an earlier measure_vfunc, which sets compactSize_ and layout_; show checks layout_ for
// that reason.
KavoRailCornerMark::Size KavoRailCornerMark::wantedSize() const {
    if (compact_) return compactSize_;
    switch (mark_) {
        case Mark::countPill:
            return pillSize(layout_);
        case Mark::activityDot:
            return {dotSize(), dotSize()};
        case Mark::none:
            break;
    }
    return {};
}

KavoRailCornerMark::Size KavoRailCornerMark::pillSize(const Glib::RefPtr<Pango::Layout>& text) const {
    int width = 0;
    int height = 0;
    text->get_pixel_size(width, height);
    // Padding and border as a styled pill had them: 1px 4px and a 1px border compact, 2px 6px wide.
    const int across = compact_ ? 2 * (4 + 1) : 2 * 6;
    // A text of 20 by 13 pixels gives a pill of 30 by 17 when compact and 32 by 17 when wide; the
    // height added is 4 either way.
    const int down = compact_ ? 2 * (1 + 1) : 2 * 2;
    return {width + across, height + down};
}

void KavoRailCornerMark::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!layout_) return;
    if (mark_ == Mark::countPill) appendPill(snapshot);
    if (mark_ == Mark::activityDot) appendDot(snapshot);
}

void KavoRailCornerMark::appendPill(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const {
    const Size pill = pillSize(layout_);
    // A compact mark is as wide as the widest pill: the pill sits in its trailing corner.
    const bool rightToLeft = get_direction() == Gtk::TextDirection::RTL;
    // In a mark 40 wide, a pill of 30 starts at 10, or at 0 when the direction is right to left.
    const float x = rightToLeft ? 0 : static_cast<float>(get_width() - pill.width);
    const graphene_rect_t box =
        GRAPHENE_RECT_INIT(x, 0, static_cast<float>(pill.width), static_cast<float>(pill.height));
    const GskRoundedRect rounded = roundedBox(box);
    auto* target = snapshot->gobj();
    const GdkRGBA fill = KavoViewKit::rgba(pillFill_);
    // The clip rounds the corners of the plain colour rectangle, and its pop must come before the
    // border and the text, which are drawn outside it.
    gtk_snapshot_push_rounded_clip(target, &rounded);
    gtk_snapshot_append_color(target, &fill, &box);
    gtk_snapshot_pop(target);
    if (compact_) {
        const float widths[] = {1, 1, 1, 1};
        const GdkRGBA border = KavoViewKit::rgba(compactPillBorder);
        const GdkRGBA colours[] = {border, border, border, border};
        // GTK draws a border inside the outline, so it takes up the 1px that pillSize counted in
        // and does not enlarge the pill.
        gtk_snapshot_append_border(target, &rounded, widths, colours);
    }
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    const graphene_point_t origin{x + static_cast<float>(pill.width - width) / 2,
                                  static_cast<float>(pill.height - height) / 2};
    // Copied by value, because the colour object it is read from is a temporary that ends with
    // this statement.
    const GdkRGBA colour = *get_style_context()->get_color().gobj();
    // A layout is drawn from the current origin, so the shift that centres it is kept between save
    // and restore.
    gtk_snapshot_save(target);
    gtk_snapshot_translate(target, &origin);
    gtk_snapshot_append_layout(target, layout_->gobj(), &colour);
    gtk_snapshot_restore(target);
}

void KavoRailCornerMark::appendDot(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const {
    const auto size = static_cast<float>(dotSize());
    const bool rightToLeft = get_direction() == Gtk::TextDirection::RTL;
    const float x = rightToLeft ? 0 : static_cast<float>(get_width()) - size;
    // A compact dot sits in the corner, a wide one in the middle of the row's height.
    const float y = compact_ ? 0 : (static_cast<float>(get_height()) - size) / 2;
    const GskRoundedRect rounded = roundedBox(GRAPHENE_RECT_INIT(x, y, size, size));
    auto* target = snapshot->gobj();
    if (compact_) {
        const GdkRGBA ring = KavoViewKit::rgba(outline);
        // With no offset and no blur this is a plain ring, reaching 0.75 past the dot's edge and
        // so past the widget's top, as y is 0 here.
        gtk_snapshot_append_outset_shadow(target, &rounded, &ring, 0, 0, dotOutlineSpread, 0);
    }
    const GdkRGBA fill = KavoViewKit::rgba(accent_);
    gtk_snapshot_push_rounded_clip(target, &rounded);
    gtk_snapshot_append_color(target, &fill, &rounded.bounds);
    gtk_snapshot_pop(target);
}

}  // namespace vorn
