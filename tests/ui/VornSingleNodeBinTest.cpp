// A bin draws its child's widgets as one node on the GTK whose renderer's cost that saves, and as GTK
// draws them on any other.

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "kit/Design/VornSingleNodeBin.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/RenderNodeKinds.hpp"

namespace vorn {
namespace {

TEST(VornSingleNodeBin, DrawsAsOneNodeOnlyOnTheGtkItWasWrittenFor) {
    const struct {
        VornGtkRelease gtk;
        bool oneNode;
    } cases[] = {
        {{.major = 4, .minor = 8}, true},   {{.major = 4, .minor = 6}, false}, {{.major = 4, .minor = 10}, false},
        {{.major = 4, .minor = 14}, false}, {{.major = 5, .minor = 8}, false}, {{.major = 3, .minor = 8}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornSingleNodeBin::drawsAsOneNodeOn(c.gtk), c.oneNode) << c.gtk.major << "." << c.gtk.minor;
}

TEST(VornSingleNodeBin, ItsChildsLabelsReachTheFrameInOneCairoNode) {
    Gtk::Window window;
    Gtk::Box row(Gtk::Orientation::HORIZONTAL, 4);
    for (const char* text : {"One", "Two", "Three"}) row.append(*Gtk::make_managed<Gtk::Label>(text));
    VornSingleNodeBin bin(row);
    window.set_child(bin);
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return window.get_mapped() && bin.get_width() > 0; }));

    auto kinds = test::renderNodeKinds(bin);
    if (VornSingleNodeBin::drawsAsOneNodeOn(VornGtkRelease::running())) {
        EXPECT_EQ(kinds["cairo"], 1);
        EXPECT_EQ(kinds["text"], 0);
    } else {
        EXPECT_EQ(kinds["text"], 3);
    }
    window.destroy();
}

}  // namespace
}  // namespace vorn
