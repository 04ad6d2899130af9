// The window's size, dragged in the running application, kept for the next start.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/KavoWindowSizeMemory.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"

// After gtkmm's headers: Xlib's macros would break them.
#include <gdk/x11/gdkx.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Counts the times a file is put in place in its folder (an atomic write renames into it).
class FileReplacements {
public:
    // Watches the folder rather than the file, because a rename puts a new inode under the name
    // and a watch on the old file would not follow it. The folder has to exist by now, or the
    // watch cannot be added.
    explicit FileReplacements(const std::filesystem::path& file)
        : name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // A rename into the folder reports IN_MOVED_TO; a file written in place reports
        // IN_CLOSE_WRITE, so both ways of saving count.
        inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileReplacements() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Drains the events queued so far and returns the total since construction, not the number
    // since the last call.
    int count() {
        alignas(inotify_event) std::array<char, 16384> buffer{};
        // The descriptor is non-blocking, so read() gives -1 once the queue is empty and the loop
        // ends instead of waiting.
        for (ssize_t n; (n = ::read(fd_, buffer.data(), buffer.size())) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // Events for other files in the folder arrive here too, hence the comparison by
                // name; `len` is 0 when an event carries no name.
                if (event->len > 0 && name_ == event->name) ++count_;
                // Records vary in length: `len` covers the name with its padding, so the next
                // header begins right after it.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return count_;
    }

private:
    std::string name_;
    int fd_;
    int count_ = 0;
};

// GTK 4 keeps the default size in step with a resize by the user, so this also tells when a drag
// step has reached the window.
std::pair<int, int> defaultSize(Gtk::Window& window) {
    int width = 0, height = 0;
    window.get_default_size(width, height);
    return {width, height};
}

}  // namespace

// A drag of the window's edge, as the display reports it, step by step: nothing is written while it
// lasts, the last size is written once at quit, and the next start opens the window at that size.
TEST(VornKavoApplication, ADraggedWindowSizeIsWrittenOnceAtQuitAndComesBackAtTheNextStart) {
    TemporaryDirectory temp;
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    const auto preferences = VornUserDefaults::standard().file();
    // Made before `writes` is constructed, as the watch needs an existing folder.
    ASSERT_TRUE(ensurePrivateDirectory(preferences.parent_path()));
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(temp.path() / "store", {}));
    const auto options = optionsOn(temp.path() / "store");
    std::vector<std::pair<int, int>> drag;
    // Runs from 1025x695 at step 1 to 1300x860 at step 12.
    for (int step = 1; step <= 12; ++step) drag.emplace_back(1000 + 25 * step, 680 + 15 * step);
    FileReplacements writes(preferences);
    // Stays -1 if the counting step is never reached, so the check for 0 cannot pass by default.
    int writesWhileDragging = -1;

    const auto first = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& window = *delegate.windowController()->window();
        return Script::Steps{
            {"the window is shown", [&window] { return window.get_mapped(); }},
            {"the edge is dragged step by step",
             [&, step = std::size_t{0}, asked = false]() mutable {
                 if (step == drag.size()) return true;
                 // The step is polled repeatedly; `asked` lets each size be requested once, then
                 // waited for.
                 if (!std::exchange(asked, true)) {
                     auto* surface = window.get_surface()->gobj();
                     // Resizes through Xlib, past GTK's own calls, so the window learns of the new
                     // size from the display. This needs the X11 backend.
                     XResizeWindow(gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)),
                                   gdk_x11_surface_get_xid(surface), drag[step].first, drag[step].second);
                     // Xlib buffers requests; without the flush this one could sit unsent while
                     // the step waits for its effect.
                     XFlush(gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)));
                 }
                 if (defaultSize(window) == drag[step]) {
                     ++step;
                     asked = false;
                 }
                 return false;
             }},
            {"the writes are counted",
             [&] {
                 writesWhileDragging = writes.count();
                 return true;
             }},
        };
    });
    EXPECT_EQ(first.failedStep, "");
    EXPECT_EQ(writesWhileDragging, 0);
    // The total includes the 0 counted during the drag, so the one write came after it.
    EXPECT_EQ(writes.count(), 1) << "the size is written once, at quit";
    const auto saved = VornUserDefaults::standard().value(KavoWindowSizeMemory::defaultsKey());
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::pair((*saved)["width"].get<int>(), (*saved)["height"].get<int>()), drag.back());

    std::pair<int, int> reopened;
    const auto second = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& window = *delegate.windowController()->window();
        // The size on the display, as the drag left it.
        return Script::Steps{{"the window is shown", [&] {
                                  auto surface = window.get_surface();
                                  // Overwritten at each poll, so the value kept is from the poll
                                  // that found the window mapped.
                                  if (surface) reopened = {surface->get_width(), surface->get_height()};
                                  return window.get_mapped() && surface;
                              }}};
    });
    EXPECT_EQ(second.failedStep, "");
    EXPECT_EQ(reopened, drag.back());
    // Still the running total: 1 from the first run and none from the second.
    EXPECT_EQ(writes.count(), 1) << "an unchanged size is not written again";
}
