#pragma once

#include <pango/pango.h>
#include <pangomm/layout.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

// Counts (figures and signs such as + and /), each text laid out once in one font and direction and
// then drawn from its kept glyphs: counts come back to the same few texts, so a new count is rarely
// itemized or shaped. The glyphs are those of the text laid out whole, in its visual order, so a
// count reads the same as in a label also where the direction turns it ("99+" in right-to-left).
class KavoShapedFigures {
public:
    // A text set on one line, in Pango units.
    struct Line {
        int width = 0;
        int height = 0;
        int baseline = 0;  // below the line's top
    };

    // Lays out in the layout's context, font and direction; the figures keep the layout for that alone.
    explicit KavoShapedFigures(Glib::RefPtr<Pango::Layout> layout);
    ~KavoShapedFigures();
    KavoShapedFigures(const KavoShapedFigures&) = delete;
    KavoShapedFigures& operator=(const KavoShapedFigures&) = delete;

    Line line(const std::string& text);
    // Hands over the text's glyphs in runs of one font each, left to right, with the run's start in
    // Pango units; the glyphs are valid during the call.
    void forEachRun(const std::string& text, const std::function<void(PangoFont*, PangoGlyphString&, int x)>& use);

private:
    struct Run {
        PangoFont* font;  // held by the figures
        std::vector<PangoGlyphInfo> glyphs;
        std::vector<int> clusters;  // unread by drawing, but a glyph string has them
        int x;
    };
    struct Shaped {
        Line line;
        std::vector<Run> runs;
    };

    // Far more than the texts a count takes in practice (0 to 99+, or a few of them side by side).
    static constexpr std::size_t textsKept = 256;

    Shaped& shaped(const std::string& text);
    void forget();

    Glib::RefPtr<Pango::Layout> layout_;
    std::unordered_map<std::string, Shaped> texts_;
};

}  // namespace vorn
