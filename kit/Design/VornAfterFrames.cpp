/*
 * Counts down a mapped widget's frame ticks, then posts the action to the main thread. The posting
 * sits in the tick callback's destroy notify, so finishing the count and losing the widget end the
 * same way.
 */
#include "kit/Design/VornAfterFrames.hpp"

#include <memory>

#include "kit/System/MainThread.hpp"

namespace vorn {
namespace {

struct FramesLeft {
    int count;
    std::function<void()> action;
};

}  // namespace

void VornAfterFrames::call(GtkWidget* widget, int frames, std::function<void()> action) {
    if (!gtk_widget_get_mapped(widget)) {
        MainThread::post(std::move(action));
        return;
    }
    gtk_widget_add_tick_callback(
        widget,
        [](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
            // With `frames` 2 the first tick leaves 1 and continues; the second leaves 0 and
            // removes the callback.
            return --static_cast<FramesLeft*>(data)->count > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        new FramesLeft{frames, std::move(action)},
        [](gpointer data) {
            std::unique_ptr<FramesLeft> frames(static_cast<FramesLeft*>(data));
            MainThread::post(std::move(frames->action));
        });
}

}  // namespace vorn
