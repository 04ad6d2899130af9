#include "app/Views/KavoShapedFigures.hpp"

#include <algorithm>

namespace vorn {

KavoShapedFigures::KavoShapedFigures(Glib::RefPtr<Pango::Layout> layout) : layout_(std::move(layout)) {}

KavoShapedFigures::~KavoShapedFigures() {
    for (auto& [character, figure] : figures_)
        if (figure.font) g_object_unref(figure.font);
}

const KavoShapedFigures::Figure& KavoShapedFigures::figure(gunichar character) {
    if (const auto found = figures_.find(character); found != figures_.end()) return found->second;
    gchar utf8[6];
    layout_->set_text(std::string(utf8, static_cast<std::size_t>(g_unichar_to_utf8(character, utf8))));
    Pango::Rectangle ink, logical;
    layout_->get_extents(ink, logical);
    Figure figure{nullptr, {}, logical.get_width(), layout_->get_baseline(), logical.get_height()};
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_->gobj(), 0);
    if (line && line->runs) {
        const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
        figure.font = PANGO_FONT(g_object_ref(run->item->analysis.font));
        figure.glyphs.assign(run->glyphs->glyphs, run->glyphs->glyphs + run->glyphs->num_glyphs);
    }
    return figures_.emplace(character, std::move(figure)).first->second;
}

std::vector<const KavoShapedFigures::Figure*> KavoShapedFigures::figuresOf(const std::string& text) {
    std::vector<const Figure*> figures;
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end; at = g_utf8_next_char(at))
        figures.push_back(&figure(g_utf8_get_char(at)));
    return figures;
}

KavoShapedFigures::Line KavoShapedFigures::line(const std::string& text) {
    Line line;
    for (const Figure* shaped : figuresOf(text)) {
        line.width += shaped->width;
        line.height = std::max(line.height, shaped->lineHeight);
        line.baseline = std::max(line.baseline, shaped->baseline);
    }
    return line;
}

void KavoShapedFigures::forEachRun(const std::string& text,
                                   const std::function<void(PangoFont*, PangoGlyphString&, int x)>& use) {
    std::vector<PangoGlyphInfo> glyphs;
    PangoFont* font = nullptr;
    int x = 0, runStart = 0;
    const auto handOver = [&] {
        if (!font || glyphs.empty()) return;
        std::vector<int> clusters(glyphs.size(), 0);
        PangoGlyphString run{static_cast<int>(glyphs.size()), glyphs.data(), clusters.data(),
                             static_cast<int>(glyphs.size())};
        use(font, run, runStart);
    };
    for (const Figure* shaped : figuresOf(text)) {
        if (shaped->font != font) {
            handOver();
            glyphs.clear();
            font = shaped->font;
            runStart = x;
        }
        glyphs.insert(glyphs.end(), shaped->glyphs.begin(), shaped->glyphs.end());
        x += shaped->width;
    }
    handOver();
}

}  // namespace vorn
