/*
 * Checks when KavoFirstFrameWait runs the work it is given: after the window's first painted
 * frame, or once its patience runs out if no frame comes. It runs the work once, and destroying it
 * first cancels the work. Each test makes either the frame or the patience the only possible
 * trigger.
 */
#include <gdkmm/frameclock.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <optional>

#include "app/App/KavoFirstFrameWait.hpp"
#include "support/unit/MainLoopWait.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Counts the frames a window has drawn: connected after the surface's own painting.
struct DrawnFrames {
    // A window has a frame clock only once it is realised, so the counter must be made before the
    // window is presented.
    explicit DrawnFrames(Gtk::Window& window) {
        window.signal_realize().connect(
            [this, &window] { window.get_frame_clock()->signal_paint().connect([this] { ++count; }); });
    }
    int count = 0;
};

}  // namespace

TEST(KavoFirstFrameWait, RunsTheWorkOnceTheFirstFrameIsDrawnAndNotBefore) {
    Gtk::Window window;
    window.set_child(*Gtk::make_managed<Gtk::Label>("first frame"));
    DrawnFrames frames(window);
    std::optional<int> framesWhenRun;
    int runs = 0;
    // Patience far beyond the test's wait: only the frame can set the work off.
    KavoFirstFrameWait wait(
        window,
        [&] {
            ++runs;
            framesWhenRun = frames.count;
        },
        std::chrono::minutes(10));
    window.present();
    EXPECT_EQ(runs, 0) << "the work ran before the window drew anything";

    ASSERT_TRUE(iterateMainContextUntil([&] { return runs > 0; }));
    EXPECT_GE(*framesWhenRun, 1) << "the work ran before the first frame was painted";
    // Forces another frame, which would run the work again if the wait still listened.
    window.queue_draw();
    ASSERT_TRUE(iterateMainContextUntil([&] { return frames.count > *framesWhenRun; }));
    EXPECT_EQ(runs, 1) << "a later frame ran the work again";
}

// The window is never presented, so only the 50 milliseconds can set the work off.
TEST(KavoFirstFrameWait, AWindowThatDrawsNoFrameHoldsTheWorkOnlyForItsPatience) {
    Gtk::Window hidden;
    bool ran = false;
    KavoFirstFrameWait wait(
        hidden, [&] { ran = true; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(iterateMainContextUntil([&] { return ran; }));
}

TEST(KavoFirstFrameWait, GoingAwayBeforeTheFrameCallsTheWorkOff) {
    Gtk::Window window;
    bool ran = false;
    std::optional<KavoFirstFrameWait> wait;
    wait.emplace(
        window, [&] { ran = true; }, std::chrono::milliseconds(50));
    // Destroyed before the window is presented, so neither trigger has come yet.
    wait.reset();
    // Waits made after it run later than it would have, on the frame and on the patience.
    bool framedRan = false, patientRan = false;
    KavoFirstFrameWait afterTheFrame(
        window, [&] { framedRan = true; }, std::chrono::minutes(10));
    Gtk::Window hidden;
    KavoFirstFrameWait afterThePatience(
        hidden, [&] { patientRan = true; }, std::chrono::milliseconds(50));
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return framedRan && patientRan; }));
    EXPECT_FALSE(ran);
}
