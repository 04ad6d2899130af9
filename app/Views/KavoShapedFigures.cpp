/*
 * Caches the measured line and glyph runs of short texts, keyed by the text. Both line() and
 * forEachRun() go through shaped(), which lays a text out only when it is not in the cache.
 */
#include "app/Views/KavoShapedFigures.hpp"

namespace vorn {

KavoShapedFigures::KavoShapedFigures(Glib::RefPtr<Pango::Layout> layout) : layout_(std::move(layout)) {}

KavoShapedFigures::~KavoShapedFigures() { forget(); }

// Each kept run owns one font reference, released here before the entries go.
void KavoShapedFigures::forget() {
    for (auto& [text, shaped] : texts_)
        for (auto& run : shaped.runs) g_object_unref(run.font);
    texts_.clear();
}

KavoShapedFigures::Shaped& KavoShapedFigures::shaped(const std::string& text) {
    if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
    // A full cache is emptied whole: with 256 texts kept, the next new one clears them all.
    // References returned earlier are then invalid.
    if (texts_.size() >= textsKept) forget();
    layout_->set_text(text);
    Pango::Rectangle ink, logical;
    layout_->get_extents(ink, logical);
    Shaped shaped{{logical.get_width(), logical.get_height(), layout_->get_baseline()}, {}};
    // A line's runs come in visual order, and a right-to-left run's glyphs too.
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_->gobj(), 0);
    int x = 0;
    for (GSList* each = line ? line->runs : nullptr; each; each = each->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(each->data);
        // The run belongs to the layout and goes with its next text, so the font is referenced and
        // the glyphs are copied.
        shaped.runs.push_back({PANGO_FONT(g_object_ref(run->item->analysis.font)),
                               {run->glyphs->glyphs, run->glyphs->glyphs + run->glyphs->num_glyphs},
                               std::vector<int>(static_cast<std::size_t>(run->glyphs->num_glyphs), 0),
                               x});
        // Each run starts where the widths before it end: after runs of 10240 and 5120 units, the
        // third starts at 15360.
        x += pango_glyph_string_get_width(run->glyphs);
    }
    return texts_.emplace(text, std::move(shaped)).first->second;
}

KavoShapedFigures::Line KavoShapedFigures::line(const std::string& text) { return shaped(text).line; }

void KavoShapedFigures::forEachRun(const std::string& text,
                                   const std::function<void(PangoFont*, PangoGlyphString&, int x)>& use) {
    // The callback must not ask for a new text, which could empty the cache during this loop.
    for (Run& run : shaped(text).runs) {
        const int count = static_cast<int>(run.glyphs.size());
        PangoGlyphString glyphs{count, run.glyphs.data(), run.clusters.data(), count};
        use(run.font, glyphs, run.x);
    }
}

}  // namespace vorn
