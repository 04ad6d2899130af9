// The rail's rows in a window drawn with cairo, where each row reaches the frame as one drawing:
// what changes inside a row (its count, its focus) is drawn, a count that keeps the row's size
// lays nothing out, and the rows are mirrored in a right-to-left language, wide and compact.
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <cstdlib>

#include <fmt/format.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSingleNodeBin.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/RenderNodeKinds.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// All of a widget's pixels, to compare two drawings of it.
std::vector<std::uint32_t> drawing(Gtk::Widget& widget) {
    const WidgetPixels pixels(widget);
    return pixels.of(GRAPHENE_RECT_INIT(0, 0, static_cast<float>(pixels.width()), static_cast<float>(pixels.height())));
}

// The mean column of the pixels painted exactly in `colour`; -1 when there are none.
double meanColumnOf(const WidgetPixels& pixels, const VornColor& colour) {
    const auto word = [](double channel) { return static_cast<std::uint32_t>(channel * 255 + 0.5); };
    const std::uint32_t wanted = 0xFF000000u | word(colour.red) << 16 | word(colour.green) << 8 | word(colour.blue);
    double sum = 0;
    int found = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.at(x, y) == wanted) {
                sum += x;
                ++found;
            }
    return found ? sum / found : -1;
}

class SidebarRailRowsDrawnTest : public WorkspaceFixture {
protected:
    MainViewWindow shown;

    void SetUp() override {
        // Read once, when the window gets its renderer.
        setenv("GSK_RENDERER", "cairo", 1);
        b.isMuted = true;
        // Wide rows, and counts on the danger colour, which no logo here uses.
        KavoSettings settings;
        settings.compactSidebar = false;
        settings.coloredDockBadges = false;
        makeWithABC(settings);
        ASSERT_TRUE(shown.show(*vm, scheduler));
        settle();
    }
    void TearDown() override { unsetenv("GSK_RENDERER"); }

    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3))); }
    Gtk::Widget& row(int index) { return *shown.root->rail().rows().at(static_cast<std::size_t>(index)); }
};

TEST_F(SidebarRailRowsDrawnTest, ANewCountAndTheKeyboardFocusAreDrawnInTheRow) {
    const auto plain = drawing(row(1));
    ASSERT_FALSE(plain.empty());
    title(b.id, "(3) Inbox");
    settle();
    const auto three = drawing(row(1));
    EXPECT_NE(three, plain);
    EXPECT_GE(meanColumnOf(WidgetPixels(row(1)), VornGlassTokens::danger), 0);

    // Drawn in place, without the row being built again.
    // Held, so that a new content cannot take the old one's address.
    GtkWidget* content = GTK_WIDGET(g_object_ref(row(1).get_first_child()->gobj()));
    title(b.id, "(12) Inbox");
    settle();
    const auto twelve = drawing(row(1));
    EXPECT_NE(twelve, three);
    EXPECT_EQ(row(1).get_first_child()->gobj(), content);
    g_object_unref(content);

    // Another row's change leaves this one as it was.
    title(c.id, "(4) Chat");
    settle();
    EXPECT_EQ(drawing(row(1)), twelve);

    shown.window.set_focus_visible(true);
    ASSERT_TRUE(row(1).grab_focus());
    settle();
    EXPECT_NE(drawing(row(1)), twelve);
}

// GTK 4.8's cairo renderer visits every node of the window on every frame: a row's logo, texts and count
// reach it as one node.
TEST_F(SidebarRailRowsDrawnTest, TheContentOfEachRowReachesTheFrameAsOneNode) {
    if (!VornSingleNodeBin::drawsAsOneNode(row(0)))
        GTEST_SKIP() << "GTK draws the rows' widgets itself on this release";
    title(b.id, "(3) Inbox");
    for (const bool compact : {false, true}) {
        if (compact) vm->windowPanels().actions.toggleCompactSidebar();
        settle();
        for (int index = 0; index < 3; ++index) {
            auto kinds = renderNodeKinds(row(index));
            const auto name = fmt::format("{} row {}", compact ? "compact" : "wide", index);
            EXPECT_EQ(kinds["cairo"], 1) << name;
            EXPECT_EQ(kinds["text"], 0) << name;
            EXPECT_EQ(kinds["texture"], 0) << name;
        }
    }
}

TEST_F(SidebarRailRowsDrawnTest, ACountAppearingChangingAndGoingAwayIsDrawnWithoutLayingOutTheWindow) {
    int layouts = 0;
    auto connection = shown.window.get_frame_clock()->signal_layout().connect([&layouts] { ++layouts; });
    struct Step {
        const char* title;
        bool counted;
        // A wide row's pill takes room from its texts, so one appearing or going away lays out.
        bool sameSizeWide;
    };
    const Step steps[] = {{"(3) Inbox", true, false},
                          {"(4) Inbox", true, true},
                          {"(5) Inbox", true, true},
                          {"Inbox", false, false},
                          {"(6) Inbox", true, false}};
    for (const bool compact : {false, true}) {
        if (compact) vm->windowPanels().actions.toggleCompactSidebar();
        title(b.id, "Inbox");
        // Counted from when the window lays nothing out: a new window settles over a few frames.
        for (int spans = 0; spans < 20; ++spans) {
            layouts = 0;
            settle();
            if (layouts == 0) break;
        }
        ASSERT_EQ(layouts, 0) << "the window keeps laying itself out";
        for (const auto& step : steps) {
            layouts = 0;
            title(b.id, step.title);
            settle();
            const auto name = fmt::format("{} {}", compact ? "compact" : "wide", step.title);
            if (compact || step.sameSizeWide)
                EXPECT_EQ(layouts, 0) << name;
            else
                EXPECT_GT(layouts, 0) << name << ": a pill that takes room lays the row out";
            EXPECT_EQ(meanColumnOf(WidgetPixels(row(1)), VornGlassTokens::danger) >= 0, step.counted) << name;
        }
    }
    connection.disconnect();
}

TEST_F(SidebarRailRowsDrawnTest, RowsAreMirroredInARightToLeftLanguageWideAndCompact) {
    title(b.id, "(7) Inbox");
    for (const bool compact : {false, true}) {
        if (compact) vm->windowPanels().actions.toggleCompactSidebar();
        for (const VornLanguage language : {VornLanguage::en, VornLanguage::ar}) {
            vm->settingsCommands().setLanguage(language);
            settle();
            const auto name = fmt::format("rail-{}-{}", compact ? "compact" : "wide", language.rawValue());
            writeScreenshot(shown.root->rail(), artefactsDirectory() / (name + ".png"));
            // The count sits at the row's trailing end.
            const WidgetPixels pixels(row(1));
            const double pill = meanColumnOf(pixels, VornGlassTokens::danger);
            ASSERT_GE(pill, 0) << name;
            if (language == VornLanguage::ar)
                EXPECT_LT(pill, pixels.width() / 2.0) << name;
            else
                EXPECT_GT(pill, pixels.width() / 2.0) << name;
        }
    }
}

}  // namespace
}  // namespace vorn::test::workspace
