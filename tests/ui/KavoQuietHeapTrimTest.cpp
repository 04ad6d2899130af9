/*
 * Drives the heap trim with a hand-moved clock and scheduler, so minutes of quiet pass at once,
 * and counts trims through a callback that frees nothing. Frames come first from direct calls,
 * then from a real GTK window. The last test leaves timing aside and measures resident memory
 * around the static page release.
 */
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "app/App/KavoFrameBufferHeap.hpp"
#include "app/App/KavoQuietHeapTrim.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"

using namespace vorn;
using namespace vorn::test;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds quiet{3000};

// Members are built in this order: the scheduler needs the clock, and the trim needs both. The
// callback holds `this`, so an instance must stay where it was built.
struct Trimming {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    int trims = 0;
    KavoQuietHeapTrim trim{clock, scheduler, [this] { ++trims; }, quiet};

    // A frame every `gap` for `span`.
    void drawFrames(milliseconds gap, milliseconds span) {
        // Time advances after the frame, so on return `gap` has already passed since the last one.
        for (milliseconds drawn{0}; drawn < span; drawn += gap) {
            trim.frameDrawn();
            scheduler.advance(gap);
        }
    }
};

// Bytes of this process in memory now.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // The kernel reports these figures in pages, hence the multiplication.
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(KavoQuietHeapTrim, TrimsOnceAQuietPeriodAfterTheLastFrameAndNeverBetweenFrames) {
    Trimming t;
    t.scheduler.advance(milliseconds(60000));
    EXPECT_EQ(t.trims, 0) << "nothing drawn, nothing freed";
    EXPECT_EQ(t.scheduler.pendingTimers(), 0u) << "an idle window wakes nobody";

    // Frames closer than the quiet period, as under page traffic: their buffers stay.
    t.drawFrames(milliseconds(2900), milliseconds(60000));
    EXPECT_EQ(t.trims, 0);
    EXPECT_EQ(t.scheduler.pendingTimers(), 1u) << "one timer for any number of frames";

    // 2900 ms have passed since the last frame, so these 99 ms reach 2999, one short of the
    // period.
    t.scheduler.advance(quiet - milliseconds(2900) - milliseconds(1));
    EXPECT_EQ(t.trims, 0) << "not before the period is over";
    t.scheduler.advance(milliseconds(1));
    EXPECT_EQ(t.trims, 1);
    t.scheduler.advance(milliseconds(60000));
    EXPECT_EQ(t.trims, 1) << "once per quiet spell";

    t.drawFrames(milliseconds(16), milliseconds(1000));
    t.scheduler.advance(quiet);
    EXPECT_EQ(t.trims, 2) << "the next quiet spell trims again";
}

TEST(KavoQuietHeapTrim, CountsTheFramesTheFollowedWindowDraws) {
    Trimming t;
    Gtk::Window window;
    Gtk::Label label("frames");
    window.set_child(label);
    t.trim.follow(window);
    window.present();
    // Real frames are drawn here while the manual clock stands still, so the timer cannot run out
    // during the wait.
    ASSERT_TRUE(iterateMainContextUntil([&] { return t.scheduler.pendingTimers() == 1; })) << "a drawn frame counts";
    t.scheduler.advance(quiet);
    EXPECT_EQ(t.trims, 1);

    // Shown again after a hide, the window is realised afresh, with a frame clock of its own.
    window.set_visible(false);
    // Hiding merely unmaps the window; unrealising it drops the surface and its frame clock.
    gtk_widget_unrealize(GTK_WIDGET(window.gobj()));
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return t.scheduler.pendingTimers() == 1; }));
    t.scheduler.advance(quiet);
    EXPECT_EQ(t.trims, 2);
    window.destroy();
}

// What the trim gives back: the frames' buffers that the frame buffer heap keeps once they are freed.
TEST(KavoQuietHeapTrim, ItsTrimGivesBackTheFramesBuffersTheHeapKeptFree) {
    KavoFrameBufferHeap heap;
    heap.fit(KavoFrameBufferHeap::largestFrameBuffer(1920, 1080, 1));
    const std::size_t buffer = heap.largestReusedBuffer() / 2;
    const long before = residentBytes();
    std::vector<void*> frame;
    for (int i = 0; i < 3; ++i) {
        frame.push_back(std::malloc(buffer));
        // Pages count as resident once written to, so untouched buffers would not show in the
        // measurement.
        std::memset(frame.back(), 1, buffer);
    }
    for (auto it = frame.rbegin(); it != frame.rend(); ++it) std::free(*it);
    ASSERT_GT(residentBytes() - before, static_cast<long>(buffer)) << "the freed buffers stay in memory";

    KavoQuietHeapTrim::releaseFreePages();
    // Of three buffers, less than a quarter of one may remain.
    EXPECT_LT(residentBytes() - before, static_cast<long>(buffer) / 4);
}
