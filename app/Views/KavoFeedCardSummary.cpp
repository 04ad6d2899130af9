/*
 * Lays out, measures and draws the head of a feed card from four Pango layouts and one child
 * widget, the logo. A measure makes the layouts if they are missing or out of date and derives the
 * card's size from them. The allocation then fits the name, title and body to the final width and
 * places the logo, and the snapshot draws the kept layouts without shaping anything itself. The
 * layouts are mutable state shared by all three steps, so whatever changes a text must either
 * update its layout or drop it, and then queue a resize or a redraw.
 */
#include "app/Views/KavoFeedCardSummary.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include <algorithm>
#include <cmath>

#include "app/Views/KavoFeedRoundedShape.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/UI/VornWordWraps.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;

// As the boxes the card was made of spaced their parts.
constexpr int acrossSpacing = 6;
constexpr int downSpacing = 5;
constexpr int dotSide = 7;
constexpr int bodyLines = 3;

}  // namespace

KavoFeedCardSummary::KavoFeedCardSummary(Gtk::Widget& logo, Content content)
    : logo_(&logo), content_(std::move(content)), pangoContext_(get_pango_context()) {
    // A logo parented by hand has to be unparented by hand too, which the destroy handler and the
    // destructor see to.
    logo_->set_parent(*this);
    // A widget its parent disposes is finalized before its C++ side goes, and must not still hold the logo then.
    signal_destroy().connect([this] {
        if (logo_) logo_->unparent();
        logo_ = nullptr;
    });
}

KavoFeedCardSummary::~KavoFeedCardSummary() {
    // Null once the destroy handler has run, so the logo is not unparented a second time after it.
    if (logo_) logo_->unparent();
}

bool KavoFeedCardSummary::shows(const std::string& text) const {
    // The body counts only when there is one, so a missing body does not match an empty `text`.
    return text == content_.serviceName || text == content_.time || text == content_.title ||
           (!content_.body.empty() && text == content_.body);
}

void KavoFeedCardSummary::showTime(const std::string& time) {
    if (time == content_.time) return;
    content_.time = time;
    // Laid out with the others at the first measure.
    if (!time_.layout) return;
    // The old size is kept to tell whether the card must be laid out again. The name gets what the
    // time leaves over, so a wider or narrower time has to go through a new allocation, while an
    // equal size needs only a redraw.
    const int width = time_.width, height = time_.height;
    time_.layout->set_text(time);
    takeSize(time_);
    time_.wholeWidth = time_.width;
    if (time_.width != width || time_.height != height)
        queue_resize();
    else
        queue_draw();
}

void KavoFeedCardSummary::showUnreadDot(const std::optional<VornColor>& dot) {
    content_.unreadDot = dot;
    // Laid out again at the next measure, the title in its new weight.
    name_.layout.reset();
    // Until the layouts are made again, snapshot_vfunc finds no name layout and draws nothing.
    queue_resize();
}

std::string KavoFeedCardSummary::spokenText() const {
    std::string spoken = content_.serviceName + ", " + content_.time + ", " + content_.title;
    if (!content_.body.empty()) spoken += ", " + content_.body;
    return spoken;
}

Gtk::SizeRequestMode KavoFeedCardSummary::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void KavoFeedCardSummary::makeLayouts() const {
    const bool rightToLeft = get_direction() == Gtk::TextDirection::RTL;
    const auto make = [&](Text& text, const std::string& words, double size, int weight) {
        auto font = pangoContext_->get_font_description();
        // An absolute size is in device units, not points, so the text keeps its pixel size
        // whatever the resolution: 12.5 becomes 12800 Pango units.
        font.set_absolute_size(size * PANGO_SCALE);
        font.set_weight(static_cast<Pango::Weight>(weight));
        text.layout = Pango::Layout::create(pangoContext_);
        text.layout->set_text(words);
        text.layout->set_font_description(font);
        // Start-aligned, as labels are in either direction.
        text.layout->set_alignment(rightToLeft ? Pango::Alignment::RIGHT : Pango::Alignment::LEFT);
    };
    make(name_, content_.serviceName, 11, 600);
    make(time_, content_.time, 10, 400);
    make(title_, content_.title, 12.5, content_.unreadDot ? 700 : 500);
    make(body_, content_.body, 11.5, 400);
    for (auto* text : {&name_, &title_, &body_}) {
        text->cut = true;
        text->layout->set_ellipsize(Pango::EllipsizeMode::END);
    }
    // A word longer than a whole line is broken between characters instead of running out of the
    // card.
    body_.layout->set_wrap(Pango::WrapMode::WORD_CHAR);
    auto bodyWords = VornWordWraps::attributes(content_.body);
    body_.layout->set_attributes(bodyWords);
    // Pango reads a negative height as a number of lines per paragraph, and a positive one as a
    // height in Pango units.
    body_.layout->set_height(-bodyLines);
    // Each text is laid out whole once; a line keeps its height however short it is cut.
    for (auto* text : {&name_, &time_, &title_, &body_}) {
        takeSize(*text);
        // Taken while the layout still has no width set. fit() compares against these values
        // later, so they must not be taken from a text already cut.
        text->wholeWidth = text->width;
        text->oneLine = text->layout->get_line_count() == 1;
    }
}

void KavoFeedCardSummary::ensureLayouts() const {
    const guint serial = pango_context_get_serial(pangoContext_->gobj());
    // The name's layout stands for all four, because makeLayouts() makes them together. Resetting
    // it alone is therefore enough to have every text laid out again.
    if (name_.layout && serial == layoutsContextSerial_) return;
    makeLayouts();
    layoutsContextSerial_ = serial;
}

// Rounds up to whole pixels so that a slot of this size holds the text: 1025 Pango units count as
// 2 pixels.
void KavoFeedCardSummary::takeSize(Text& text) {
    Pango::Rectangle ink, logical;
    text.layout->get_extents(ink, logical);
    text.width = PANGO_PIXELS_CEIL(logical.get_width());
    text.height = PANGO_PIXELS_CEIL(logical.get_height());
}

void KavoFeedCardSummary::fit(Text& text, int width) {
    // Pango shapes a text anew for every width it is given, so one that fits stays laid out whole.
    const int wanted = width >= 0 && (width < text.wholeWidth || !text.oneLine) ? width * PANGO_SCALE : -1;
    // With a whole width of 80 on one line, a room of 100 gives -1 and a room of 60 gives 61440.
    // Setting the same value again is skipped, so repeated measures at one width shape nothing. A
    // text of several lines takes the real width even when it would fit.
    if (text.layout->get_width() == wanted) return;
    text.layout->set_width(wanted);
    takeSize(text);
}

void KavoFeedCardSummary::fitTo(int width) const {
    fit(name_, nameWidthFor(width));
    fit(title_, width);
    fit(body_, width);
}

// Held at zero in a card that is too narrow, because fit() takes a negative width to mean no
// limit. With a logo of 16, a time of 30 and a dot, the fixed parts take 16 + 12 + 30 + 13 = 71,
// which leaves the name 129 of 200.
int KavoFeedCardSummary::nameWidthFor(int width) const { return std::max(0, width - fixedWidth()); }

int KavoFeedCardSummary::fixedWidth() const {
    // Must add up to the same parts and spaces that snapshot_vfunc steps over, or the last part
    // would miss the card's end edge.
    return logoSide() + 2 * acrossSpacing + time_.width + (content_.unreadDot ? acrossSpacing + dotSide : 0);
}

int KavoFeedCardSummary::logoSide() const {
    int minimum = 0, natural = 0, ignored = -1;
    logo_->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
    return natural;
}

int KavoFeedCardSummary::firstLineHeight() const {
    int minimum = 0, natural = 0, ignored = -1;
    logo_->measure(Gtk::Orientation::VERTICAL, -1, minimum, natural, ignored, ignored);
    // The tallest part sets the line, and the others are centred in it when drawn.
    return std::max({natural, name_.height, time_.height, content_.unreadDot ? dotSide : 0});
}

int KavoFeedCardSummary::heightFor(int width) const {
    int height = firstLineHeight() + downSpacing + title_.height;
    if (content_.body.empty()) return height;
    // Only the body's height depends on the width, so it alone is fitted while measuring. Without
    // a body its spacing is left out as well.
    fit(body_, width);
    return height + downSpacing + body_.height;
}

void KavoFeedCardSummary::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                        int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    ensureLayouts();
    // The name, title and body shorten to fit, so the card asks only for the logo, the time and the dot.
    if (orientation == Gtk::Orientation::HORIZONTAL)
        minimum = natural = fixedWidth();
    else
        minimum = natural = heightFor(forSize);
}

void KavoFeedCardSummary::size_allocate_vfunc(int width, int, int) {
    ensureLayouts();
    // The name and title are not fitted by a measure, and the last measure may have fitted the
    // body to another width.
    fitTo(width);
    const int side = logoSide();
    const int x = get_direction() == Gtk::TextDirection::RTL ? width - side : 0;
    logo_->size_allocate(Gtk::Allocation(x, 0, side, firstLineHeight()), -1);
}

void KavoFeedCardSummary::appendText(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Text& text, int x, int y,
                                     int slotWidth, int slotHeight, const VornColor& colour) const {
    // Placed in its slot as a start-aligned, vertically centred label places its text.
    const double xalign = get_direction() == Gtk::TextDirection::RTL ? 1 : 0;
    Pango::Rectangle ink, logical;
    text.layout->get_pixel_extents(ink, logical);
    // The logical rectangle's own offset is taken away, as a right-aligned layout with a width
    // already carries its shift. In a slot of 100, a text of 60 then has an offset of 40, and 100
    // - 60 - 40 puts the origin at the slot's start.
    graphene_point_t origin{
        static_cast<float>(x + std::floor(xalign * (slotWidth - logical.get_width()) - logical.get_x())),
        static_cast<float>(y + std::floor((slotHeight - logical.get_height()) * 0.5) - logical.get_y())};
    if (text.cut && text.layout->get_width() < 0 && xalign > 0) {
        // Laid out whole, it ends where Pango would have aligned it in a layout as wide as its slot.
        text.layout->get_extents(ink, logical);
        // Uses the unrounded width: a text 60.5 pixels wide starts at 39.5 in a slot of 100, where
        // whole pixels would give 39.
        origin.x = static_cast<float>(x + slotWidth) -
                   static_cast<float>(logical.get_width()) / static_cast<float>(PANGO_SCALE);
    }
    const GdkRGBA inkColour = KavoViewKit::rgba(colour);
    auto* target = snapshot->gobj();
    // Save and restore keep the translation to this text, so the next one starts from the widget's
    // origin again.
    gtk_snapshot_save(target);
    gtk_snapshot_translate(target, &origin);
    gtk_snapshot_append_layout(target, text.layout->gobj(), &inkColour);
    gtk_snapshot_restore(target);
}

void KavoFeedCardSummary::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!name_.layout) return;
    const int width = get_width();
    const bool rightToLeft = get_direction() == Gtk::TextDirection::RTL;
    // Places a slot of the first line, counted from the start, in the widget's direction.
    const auto across = [&](int start, int slotWidth) { return rightToLeft ? width - start - slotWidth : start; };
    const int line = firstLineHeight();
    snapshot_child(*logo_, snapshot);
    int start = logoSide() + acrossSpacing;
    const int nameWidth = nameWidthFor(width);
    appendText(snapshot, name_, across(start, nameWidth), 0, nameWidth, line, content_.accent);
    start += nameWidth + acrossSpacing;
    appendText(snapshot, time_, across(start, time_.width), 0, time_.width, line, T::textMuted);
    start += time_.width + acrossSpacing;
    if (content_.unreadDot) {
        const graphene_rect_t box =
            GRAPHENE_RECT_INIT(static_cast<float>(across(start, dotSide)), static_cast<float>((line - dotSide) / 2),
                               static_cast<float>(dotSide), static_cast<float>(dotSide));
        KavoFeedRoundedShape::fill(snapshot->gobj(), box, dotSide / 2.0F, KavoViewKit::rgba(*content_.unreadDot));
    }
    int y = line + downSpacing;
    appendText(snapshot, title_, 0, y, width, title_.height, T::textPrimary);
    if (content_.body.empty()) return;
    y += title_.height + downSpacing;
    appendText(snapshot, body_, 0, y, width, body_.height, T::textSecondary);
}

}  // namespace vorn
