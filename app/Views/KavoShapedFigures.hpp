#pragma once

#include <pango/pango.h>
#include <pangomm/layout.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn {

// The characters of counts (figures and signs such as + and /), each shaped once in one font and
// then set side by side, so a new count is neither itemized nor shaped. No font kerns or joins
// such characters, so a count set this way matches the same text laid out whole.
class KavoShapedFigures {
public:
    // A text set on one line, in Pango units.
    struct Line {
        int width = 0;
        int height = 0;
        int baseline = 0;  // below the line's top
    };

    // Shapes in the layout's context and font; the figures keep the layout for that alone.
    explicit KavoShapedFigures(Glib::RefPtr<Pango::Layout> layout);
    ~KavoShapedFigures();
    KavoShapedFigures(const KavoShapedFigures&) = delete;
    KavoShapedFigures& operator=(const KavoShapedFigures&) = delete;

    Line line(const std::string& text);
    // Hands over the text's glyphs in runs of one font each, with the run's start in Pango units;
    // the glyphs are valid during the call.
    void forEachRun(const std::string& text, const std::function<void(PangoFont*, PangoGlyphString&, int x)>& use);

private:
    struct Figure {
        PangoFont* font;  // held by the figures; none for a character without a glyph
        std::vector<PangoGlyphInfo> glyphs;
        int width;
        int baseline;
        int lineHeight;
    };

    const Figure& figure(gunichar character);
    std::vector<const Figure*> figuresOf(const std::string& text);

    Glib::RefPtr<Pango::Layout> layout_;
    std::map<gunichar, Figure> figures_;
};

}  // namespace vorn
