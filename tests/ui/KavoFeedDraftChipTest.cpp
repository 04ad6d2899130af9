// The Draft with AI chip draws its own pill, symbol and words: the symbol leads in either text
// direction, and it is still a button to screen readers and the keyboard.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "app/Views/KavoFeedDraftChip.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Columns of the chip's picture that carry ink, the symbol's or the words': drawn over the
// translucent pill, ink is more opaque than the pill (whose rounded ends are less).
std::vector<bool> inkedColumns(Gtk::Widget& chip) {
    const WidgetPixels pixels(chip);
    const auto alpha = [&](int x, int y) { return pixels.at(x, y) >> 24; };
    const auto fill = alpha(pixels.width() / 2, 0);
    std::vector<bool> inked(static_cast<std::size_t>(pixels.width()), false);
    for (int x = 0; x < pixels.width(); ++x)
        for (int y = 0; y < pixels.height(); ++y)
            if (alpha(x, y) > fill) inked[static_cast<std::size_t>(x)] = true;
    return inked;
}

bool anyInked(const std::vector<bool>& inked, int from, int to) {
    for (int x = from; x < to; ++x)
        if (inked.at(static_cast<std::size_t>(x))) return true;
    return false;
}

class KavoFeedDraftChipTest : public ::testing::Test {
protected:
    // GTK reads it at the first widget's accessible context, so before the fixture's widgets: with
    // the test context, the properties screen readers would get can be read back.
    static void SetUpTestSuite() { g_setenv("GTK_A11Y", "test", TRUE); }
    void SetUp() override {
        VornGlassStyle::install();
        rightToLeft.set_direction(Gtk::TextDirection::RTL);
        for (auto* chip : {&leftToRight, &rightToLeft}) {
            chip->set_halign(Gtk::Align::START);
            column.append(*chip);
        }
        window.set_child(column);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
    }
    void TearDown() override { window.unset_child(); }

    const VornColor accent = accentColor(VornProductPalette::deepCyan);
    Gtk::Window window;
    Gtk::Box column{Gtk::Orientation::VERTICAL, 10};
    KavoFeedDraftChip leftToRight{"Draft with AI", accent};
    KavoFeedDraftChip rightToLeft{"Draft with AI", accent};
};

// The symbol (9 pixels, after 7 of padding) comes first and a 4-pixel gap parts it from the words,
// from the left in left-to-right text and from the right in right-to-left text.
TEST_F(KavoFeedDraftChipTest, TheSymbolLeadsTheWordsInEitherDirection) {
    const int width = leftToRight.get_width();
    ASSERT_EQ(rightToLeft.get_width(), width);
    ASSERT_GT(width, 40);
    const auto ltr = inkedColumns(leftToRight);
    EXPECT_TRUE(anyInked(ltr, 7, 16));
    EXPECT_FALSE(anyInked(ltr, 16, 20));
    EXPECT_TRUE(anyInked(ltr, 20, width - 7));
    const auto rtl = inkedColumns(rightToLeft);
    EXPECT_TRUE(anyInked(rtl, width - 16, width - 7));
    EXPECT_FALSE(anyInked(rtl, width - 20, width - 16));
    EXPECT_TRUE(anyInked(rtl, 7, width - 20));
}

// Screen readers hear a button named by the words; the keyboard's focus shows on it and
// activating it clicks it.
TEST_F(KavoFeedDraftChipTest, IsAButtonNamedByItsWordsThatTheKeyboardFocusesAndActivates) {
    auto* accessible = GTK_ACCESSIBLE(leftToRight.gobj());
    EXPECT_TRUE(gtk_test_accessible_has_role(accessible, GTK_ACCESSIBLE_ROLE_BUTTON));
    EXPECT_TRUE(gtk_test_accessible_has_property(accessible, GTK_ACCESSIBLE_PROPERTY_LABEL));
    char* mismatch = gtk_test_accessible_check_property(accessible, GTK_ACCESSIBLE_PROPERTY_LABEL, "Draft with AI");
    EXPECT_EQ(mismatch, nullptr) << mismatch;
    g_free(mismatch);

    const WidgetPixels unfocused(leftToRight);
    window.set_focus_visible(true);
    ASSERT_TRUE(leftToRight.grab_focus());
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
    const WidgetPixels focused(leftToRight);
    const auto all = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(leftToRight.get_width()),
                                        static_cast<float>(leftToRight.get_height()));
    EXPECT_NE(focused.of(all), unfocused.of(all));

    int clicks = 0;
    leftToRight.signal_clicked().connect([&] { ++clicks; });
    ASSERT_TRUE(leftToRight.activate());
    EXPECT_TRUE(iterateMainContextUntil([&] { return clicks == 1; }));
}

}  // namespace
