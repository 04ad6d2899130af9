/*
 * Draws a pill-shaped button from a rounded fill, a symbolic icon and a line of shaped text, with
 * no child widgets. A width request looks the words up in a map shared by the chips and leaves
 * `shaped_` pointing at the entry; height requests and drawing then reuse that pointer. Both the
 * measuring and the drawing build on the same constants, so a changed padding or gap moves the
 * contents and the requested size together.
 */
#include "app/Views/KavoFeedDraftChip.hpp"

#include <gtk/gtk.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/snapshot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "app/Views/KavoFeedRoundedShape.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {
namespace {

// As the pill's box, symbol and label measured themselves.
constexpr int paddingAcross = 7;
constexpr int paddingDown = 3;
constexpr int symbolSide = 9;
constexpr int spacing = 4;
constexpr double fontSize = 10;
constexpr int fontWeight = 600;

}  // namespace

KavoFeedDraftChip::KavoFeedDraftChip(std::string words, const VornColor& accent)
    : words_(std::move(words)), accent_(accent) {
    VornPlainButtonStyle::apply(*this);
    // Measured and drawn here, not by a layout manager over a child.
    gtk_widget_set_layout_manager(GTK_WIDGET(gobj()), nullptr);
    // There is no label child to take a name from, so the words are given to screen readers here;
    // -1 ends the property list.
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, words_.c_str(), -1);
}

KavoFeedDraftChip::~KavoFeedDraftChip() = default;

// The key holds what the shaping depends on: words, font, base direction, resolution and font
// options. A change in one of them leads to another entry instead of altering a layout that other
// chips still draw.
void KavoFeedDraftChip::shapeWords() const {
    // Lives on the main thread; never freed, as layouts may outlive the widgets that made them.
    static auto* shared = new std::map<std::string, ShapedWords>;
    auto* context = gtk_widget_get_pango_context(const_cast<GtkWidget*>(GTK_WIDGET(gobj())));
    // The context's own description is read-only here, so a copy takes the size and weight and is
    // freed at the end.
    PangoFontDescription* font = pango_font_description_copy(pango_context_get_font_description(context));
    // An absolute size counts in device units, so the resolution does not scale these 10 units
    // again.
    pango_font_description_set_absolute_size(font, fontSize * PANGO_SCALE);
    pango_font_description_set_weight(font, static_cast<PangoWeight>(fontWeight));
    char* fontName = pango_font_description_to_string(font);
    const cairo_font_options_t* options = pango_cairo_context_get_font_options(context);
    const auto key =
        fmt::format("{}\n{}\n{}\n{}\n{}", words_, fontName, static_cast<int>(pango_context_get_base_dir(context)),
                    pango_cairo_context_get_resolution(context), options ? cairo_font_options_hash(options) : 0UL);
    g_free(fontName);
    auto found = shared->find(key);
    if (found == shared->end()) {
        ShapedWords shaped;
        // The wrapper takes over the reference that pango_layout_new returns, so it needs no unref
        // here.
        shaped.layout = Glib::wrap(pango_layout_new(context));
        shaped.layout->set_text(words_);
        pango_layout_set_font_description(shaped.layout->gobj(), font);
        PangoRectangle logical;
        pango_layout_get_extents(shaped.layout->gobj(), nullptr, &logical);
        // Pango counts 1024 units to a pixel; rounding up keeps the last part of a glyph inside. A
        // width of 41000 units, just over 40 pixels, becomes 41.
        shaped.width = PANGO_PIXELS_CEIL(logical.width);
        shaped.height = PANGO_PIXELS_CEIL(logical.height);
        found = shared->emplace(key, std::move(shaped)).first;
    }
    pango_font_description_free(font);
    // Map nodes keep their address when others are added, and none is erased, so this pointer
    // stays good.
    shaped_ = &found->second;
}

// Needs `shaped_` set. Words 12 pixels high give 12, words 7 high give the symbol's 9.
int KavoFeedDraftChip::contentHeight() const { return std::max(symbolSide, shaped_->height); }

void KavoFeedDraftChip::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                      int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    // Measured anew after a change of style, which may bring another font.
    if (orientation == Gtk::Orientation::HORIZONTAL || !shaped_) shapeWords();
    // Words 60 by 12 pixels ask for 14 + 9 + 4 + 60 = 87 across and 6 + 12 = 18 down. Minimum and
    // natural are equal, as the words neither wrap nor shorten.
    minimum = natural = orientation == Gtk::Orientation::HORIZONTAL
                            ? 2 * paddingAcross + symbolSide + spacing + shaped_->width
                            : 2 * paddingDown + contentHeight();
}

void KavoFeedDraftChip::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!shaped_) shapeWords();
    auto* target = snapshot->gobj();
    const float width = static_cast<float>(get_width());
    const float height = static_cast<float>(get_height());
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, width, height);
    // Half the shorter side makes the ends full half circles: 9 for a pill of 87 by 18.
    KavoFeedRoundedShape::fill(target, bounds, std::min(width, height) / 2,
                               KavoViewKit::rgba(accent_.multipliedOpacity(0.14)));

    // The symbol leads and the words follow in the widget's direction, each centred down the
    // content as the box placed them.
    const bool rightToLeft = get_direction() == Gtk::TextDirection::RTL;
    const int line = contentHeight();
    // With words 60 wide, left to right puts the symbol at 7 and the words at 20; right to left
    // puts the words at 7 and the symbol at 71.
    const int symbolX = rightToLeft ? paddingAcross + shaped_->width + spacing : paddingAcross;
    const int wordsX = rightToLeft ? paddingAcross : paddingAcross + symbolSide + spacing;
    const GdkRGBA ink = KavoViewKit::rgba(accent_);

    auto theme = Gtk::IconTheme::get_for_display(get_display());
    if (auto icon = theme->lookup_icon(vornSymbolIconName("sparkles"), symbolSide, get_scale_factor(), get_direction(),
                                       static_cast<Gtk::IconLookupFlags>(0))) {
        gtk_snapshot_save(target);
        const graphene_point_t at =
            GRAPHENE_POINT_INIT(static_cast<float>(symbolX), static_cast<float>(paddingDown + (line - symbolSide) / 2));
        gtk_snapshot_translate(target, &at);
        // A symbolic icon takes four colours: foreground, error, warning and success. Giving the
        // same ink to each keeps the icon in one colour.
        const GdkRGBA colours[] = {ink, ink, ink, ink};
        gtk_symbolic_paintable_snapshot_symbolic(GTK_SYMBOLIC_PAINTABLE(icon->gobj()), target, symbolSide, symbolSide,
                                                 colours, 4);
        gtk_snapshot_restore(target);
    }

    PangoRectangle logical;
    pango_layout_get_pixel_extents(shaped_->layout->gobj(), nullptr, &logical);
    // The logical rectangle may not start at zero, so its own offset is taken off after centring.
    // Words 7 high in a line of 9 start at 3 + 1 = 4.
    const graphene_point_t origin =
        GRAPHENE_POINT_INIT(static_cast<float>(wordsX + std::floor(0.5 * (shaped_->width - logical.width)) - logical.x),
                            static_cast<float>(paddingDown + std::floor(0.5 * (line - logical.height)) - logical.y));
    gtk_snapshot_save(target);
    gtk_snapshot_translate(target, &origin);
    gtk_snapshot_append_layout(target, shaped_->layout->gobj(), &ink);
    gtk_snapshot_restore(target);
}

}  // namespace vorn
