#include <gtest/gtest.h>

#include <gdkmm/frameclock.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/Views/KavoServicePaneView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

using KavoServicePaneViewTest = WorkspaceFixture;

// A window left alone must not draw: every frame of an idle window is CPU a user pays for all day.
TEST_F(KavoServicePaneViewTest, APageThatFinishedLoadingLeavesTheWindowsFrameClockAtRest) {
    makeWithABC();
    vm->serviceSleep().wakeService(a);
    Gtk::Label page("page");  // stands in for the service's web view
    KavoServicePaneView pane(vm->servicePaneActions(), [&](const VornUUID&) { return GTK_WIDGET(page.gobj()); });
    Gtk::Window window;
    window.set_child(pane);
    window.present();

    int frames = 0;
    auto counting = window.get_frame_clock()->signal_update().connect([&] { ++frames; });
    pool->reports.pages->navigationReported(a.id, {false, false, true, "https://a.example/"});
    pane.show(a);
    // The loading bar animates while the page loads.
    ASSERT_TRUE(iterateMainContextUntil([&] { return frames > 3; }));

    // The pool reports the page shown at the end of its first load at the latest; the loading sign's
    // spinner goes with it.
    pool->reports.pages->navigationReported(a.id, {false, false, false, "https://a.example/"});
    pool->reports.pages->pageShown(a.id);
    pane.show(a);
    ASSERT_TRUE(pane.showsLivePage());
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
    frames = 0;
    // No frame may come in a fixed span: a loading bar or spinner still animating asks for one at each tick of the
    // frame clock (some 16 ms), thirty in the span, while a pane at rest asks for none however long it runs. A busier
    // machine can only let such a fault pass, never fail a pane at rest.
    iterateMainContextFor(std::chrono::milliseconds(500));
    counting.disconnect();
    EXPECT_EQ(frames, 0);
    window.unset_child();
}

}  // namespace
}  // namespace vorn::test::workspace
