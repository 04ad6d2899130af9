// A bin draws its child's widgets as one node where GTK 4.8's cairo renderer draws the window, and as GTK
// draws them under OpenGL and on any other release.

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "kit/Design/VornSingleNodeBin.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/RenderNodeKinds.hpp"
#include "ui/WindowDrawnWith.hpp"

namespace vorn {
namespace {

TEST(VornSingleNodeBin, ItsChildsLabelsReachTheFrameInOneCairoNodeOnlyInAWindowDrawnWithCairo) {
    const bool onItsGtk = VornGtkRelease::running() == VornSingleNodeBin::writtenFor;
    const struct {
        const char* renderer;
        bool oneNode;
    } cases[] = {{"cairo", onItsGtk}, {"gl", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        test::WindowDrawnWith drawn(c.renderer);
        Gtk::Box row(Gtk::Orientation::HORIZONTAL, 4);
        for (const char* text : {"One", "Two", "Three"}) row.append(*Gtk::make_managed<Gtk::Label>(text));
        VornSingleNodeBin bin(row);
        drawn.window.set_child(bin);
        drawn.window.present();
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return drawn.window.get_mapped() && bin.get_width() > 0; }));
        EXPECT_EQ(VornSingleNodeBin::drawsAsOneNode(bin), c.oneNode);

        auto kinds = test::renderNodeKinds(bin);
        if (c.oneNode) {
            EXPECT_EQ(kinds["cairo"], 1);
            EXPECT_EQ(kinds["text"], 0);
        } else {
            EXPECT_EQ(kinds["cairo"], 0);
            EXPECT_EQ(kinds["text"], 3);
        }
        drawn.window.unset_child();
    }
}

}  // namespace
}  // namespace vorn
