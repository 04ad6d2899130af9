/*
 * Checks the small building blocks of the glass design: the wrapping box, the row with a leading
 * and a trailing part, the toast, the input field and the version badge. The two layout widgets
 * are measured and allocated directly, without a window, using blocks of known size so that each
 * expected position can be worked out by hand. The other tests read back text, icons and style
 * classes.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornLeadingTrailingRow.hpp"
#include "kit/Design/VornToastBanner.hpp"
#include "kit/Design/VornVersionBadge.hpp"

using namespace vorn;

namespace {

// An empty box asks for nothing of its own, so its minimum and natural size are both the requested
// one. It is managed: the container it is put in takes ownership.
Gtk::Widget* block(int width, int height) {
    auto* widget = Gtk::make_managed<Gtk::Box>();
    widget->set_size_request(width, height);
    return widget;
}

// A `forSize` of -1 means that the other dimension is not constrained. The baselines are required
// by the call and dropped.
int measure(Gtk::Widget& widget, Gtk::Orientation orientation, int forSize, bool natural) {
    int minimum = 0, naturalSize = 0, minimumBaseline = 0, naturalBaseline = 0;
    widget.measure(orientation, forSize, minimum, naturalSize, minimumBaseline, naturalBaseline);
    return natural ? naturalSize : minimum;
}

}  // namespace

TEST(VornFlowBox, WrapsChildrenAtTheirNaturalSizeAndGrowsTallerWhenNarrow) {
    VornFlowBox flow(8, 4);
    std::vector<Gtk::Widget*> children{block(40, 20), block(40, 20), block(40, 30), block(40, 10), block(100, 12)};
    for (auto* child : children) flow.append(*child);
    children[3]->set_visible(false);  // hidden children take no room

    EXPECT_EQ(measure(flow, Gtk::Orientation::HORIZONTAL, -1, false), 100);  // the widest child alone
    // All visible children on one row with three gaps of 8: 244. The hidden one adds neither width
    // nor a gap.
    EXPECT_EQ(measure(flow, Gtk::Orientation::HORIZONTAL, -1, true), 40 + 8 + 40 + 8 + 40 + 8 + 100);
    struct Case {
        int width;
        int height;
    };
    // 136: the three small ones on one row, the wide one below; 135: the third wraps too.
    for (const auto& c : {Case{400, 30}, Case{136, 30 + 4 + 12}, Case{135, 20 + 4 + 30 + 4 + 12}}) {
        // At 135 the first two take 88; the third would need 136 and wraps. Beside it the wide one
        // would need 148, so it wraps as well: three rows of 20, 30 and 12 with two gaps of 4. A
        // row is as tall as its tallest child.
        EXPECT_EQ(measure(flow, Gtk::Orientation::VERTICAL, c.width, true), c.height) << c.width;
    }

    // Where each child goes in 135 × 66, from the left and, right to left, from the right edge.
    const auto placesAt = [&](Gtk::TextDirection direction, const std::vector<std::array<int, 4>>& expected) {
        SCOPED_TRACE(direction == Gtk::TextDirection::RTL ? "right to left" : "left to right");
        flow.set_direction(direction);
        flow.size_allocate(Gtk::Allocation(0, 0, 135, 66), -1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The hidden child is skipped, but it keeps an empty slot in the expected list so that
            // the indexes still match.
            if (i == 3) continue;
            const auto a = children[i]->get_allocation();
            EXPECT_EQ((std::array<int, 4>{a.get_x(), a.get_y(), a.get_width(), a.get_height()}), expected[i]) << i;
        }
    };
    placesAt(Gtk::TextDirection::LTR, {{0, 0, 40, 20}, {48, 0, 40, 20}, {0, 24, 40, 30}, {}, {0, 58, 100, 12}});
    // Right to left mirrors each x within the width of 135: the second child goes from 48 to 135 -
    // 48 - 40 = 47, the wide one from 0 to 35. Rows and heights stay the same.
    placesAt(Gtk::TextDirection::RTL, {{95, 0, 40, 20}, {47, 0, 40, 20}, {95, 24, 40, 30}, {}, {35, 58, 100, 12}});

    // The gap goes with the child, leaving 136. The block is managed and may be destroyed by its
    // removal, so `children[4]` is not used again.
    flow.remove(*children[4]);
    EXPECT_EQ(measure(flow, Gtk::Orientation::HORIZONTAL, -1, true), 40 + 8 + 40 + 8 + 40);
}

TEST(VornLeadingTrailingRow, KeepsTheTrailingPartWholeAtTheEndBesideOrBelowTheLeadingOne) {
    auto* leading = block(120, 20);
    auto* trailing = block(60, 14);
    VornLeadingTrailingRow row(*leading, *trailing, 6, 4);
    // The minimum is that of the stacked form, the wider of 120 and 60; the natural width has both
    // side by side.
    EXPECT_EQ(measure(row, Gtk::Orientation::HORIZONTAL, -1, false), 120);
    EXPECT_EQ(measure(row, Gtk::Orientation::HORIZONTAL, -1, true), 120 + 6 + 60);
    struct Case {
        int width;
        Gtk::TextDirection direction;
        int height;
        std::array<int, 4> leading, trailing;
    };
    // 186 holds both side by side, 185 no more: the trailing part goes below, at the end.
    for (const auto& c : {Case{200, Gtk::TextDirection::LTR, 20, {0, 0, 134, 20}, {140, 0, 60, 20}},
                          Case{186, Gtk::TextDirection::LTR, 20, {0, 0, 120, 20}, {126, 0, 60, 20}},
                          Case{185, Gtk::TextDirection::LTR, 38, {0, 0, 185, 20}, {125, 24, 60, 14}},
                          Case{200, Gtk::TextDirection::RTL, 20, {66, 0, 134, 20}, {0, 0, 60, 20}},
                          Case{185, Gtk::TextDirection::RTL, 38, {0, 0, 185, 20}, {0, 24, 60, 14}}}) {
        SCOPED_TRACE(c.width);
        row.set_direction(c.direction);
        // At 200 the trailing part keeps its 60 and the leading one gets the rest, 200 - 60 - 6 =
        // 134; both are as tall as the row, 20. At 185 they stack: 20 + 4 + 14 = 38, with the
        // trailing part at x = 185 - 60 = 125, or at 0 from right to left.
        EXPECT_EQ(measure(row, Gtk::Orientation::VERTICAL, c.width, true), c.height);
        row.size_allocate(Gtk::Allocation(0, 0, c.width, c.height), -1);
        for (const auto& [part, expected] : {std::pair{leading, c.leading}, std::pair{trailing, c.trailing}}) {
            const auto a = part->get_allocation();
            EXPECT_EQ((std::array<int, 4>{a.get_x(), a.get_y(), a.get_width(), a.get_height()}), expected);
        }
    }
}

// The message holds a percent sign, tags and an ampersand: read as markup, it would lose its tags
// or fail to parse, and the label's text would differ.
TEST(VornToastBanner, ShowsTheMessageVerbatimBesideTheSymbolOfItsKind) {
    for (const bool isError : {false, true}) {
        VornToastBanner toast("50% <b>done</b> & more", isError);
        EXPECT_TRUE(toast.has_css_class("vorn-toast"));
        // The order matters here: the icon must be the first child and the label its next sibling.
        // Another widget between them makes the cast null and ends the test.
        auto* image = dynamic_cast<Gtk::Image*>(toast.get_first_child());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->get_icon_name(), isError ? "dialog-warning-symbolic" : "emblem-ok-symbolic");
        EXPECT_TRUE(image->has_css_class(isError ? "vorn-warning" : "vorn-success"));
        auto* label = dynamic_cast<Gtk::Label*>(image->get_next_sibling());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->get_text(), "50% <b>done</b> & more");
    }
}

TEST(VornGlassInputField, DropsTheBezelForTheGlassFill) {
    Gtk::Entry field;
    // Styles an existing entry in place; the second argument is one more class, added beside the
    // common one.
    vornGlassInputField(field, "vorn-budget-field");
    EXPECT_FALSE(field.get_has_frame());
    EXPECT_TRUE(field.has_css_class("vorn-glass-input"));
    EXPECT_TRUE(field.has_css_class("vorn-budget-field"));
}

// The build number 57 appears in parentheses after the version only when asked for, and the
// leading "v" is added by the badge.
TEST(VornVersionBadge, ShowsTheVersionAndTheBuildOnlyWhenAsked) {
    const VornAppVersion version{"2.3.4", "57"};
    for (const bool showBuild : {false, true}) {
        VornVersionBadge badge(version, showBuild);
        EXPECT_EQ(badge.get_text(), showBuild ? "v2.3.4 (57)" : "v2.3.4");
        EXPECT_TRUE(badge.has_css_class("vorn-version-badge"));
    }
}
