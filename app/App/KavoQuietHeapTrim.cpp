#include "app/App/KavoQuietHeapTrim.hpp"

#include <malloc.h>

#include <gdkmm/frameclock.h>
#include <gtkmm/widget.h>

namespace vorn {

KavoQuietHeapTrim::KavoQuietHeapTrim(const Clock& clock, Scheduler& scheduler, std::function<void()> trim,
                                     std::chrono::milliseconds quietPeriod)
    : clock_(clock), scheduler_(scheduler), trim_(std::move(trim)), quietPeriod_(quietPeriod) {}

void KavoQuietHeapTrim::releaseFreePages() { malloc_trim(0); }

void KavoQuietHeapTrim::follow(Gtk::Widget& window) {
    realized_.disconnect();
    painted_.disconnect();
    // A window has its frame clock from its realisation on; it may be realised again after a hide.
    realized_ = window.signal_realize().connect([this, &window] { watchFrameClock(window); });
    if (window.get_realized()) watchFrameClock(window);
}

void KavoQuietHeapTrim::watchFrameClock(Gtk::Widget& window) {
    painted_.disconnect();
    if (auto clock = window.get_frame_clock()) painted_ = clock->signal_paint().connect([this] { frameDrawn(); });
}

void KavoQuietHeapTrim::frameDrawn() {
    // A frame costs a clock reading; the one timer looks again when the quiet period could be over.
    lastFrame_ = clock_.monotonicNow();
    if (checkPending_) return;
    checkPending_ = true;
    check_ = scheduler_.after(quietPeriod_, [this] { checkQuiet(); });
}

void KavoQuietHeapTrim::checkQuiet() {
    const auto quietSince = clock_.monotonicNow() - lastFrame_;
    if (quietSince < quietPeriod_) {
        check_ = scheduler_.after(std::chrono::duration_cast<std::chrono::milliseconds>(quietPeriod_ - quietSince),
                                  [this] { checkQuiet(); });
        return;
    }
    checkPending_ = false;
    trim_();
}

}  // namespace vorn
