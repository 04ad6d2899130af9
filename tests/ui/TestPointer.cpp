/*
 * Drives the X server's pointer through XTEST and, where a caller must know the effect, waits
 * until GTK has delivered it. Widget coordinates are first turned into surface coordinates, then
 * into screen coordinates, which a separate Xlib connection uses to move the pointer. Waiting
 * methods attach a temporary event watcher to the widget's window, send the input, then run the
 * main context until the watcher has seen it. Clicking and scrolling do not wait, so their callers
 * must let the main loop run and try again. A file lock, held for the pointer's lifetime, keeps
 * other processes off the same display's pointer.
 */
#include "ui/TestPointer.hpp"

#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/window.h>

// Xlib after gtkmm, whose names its macros would clash with.
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/unit/MainLoopWait.hpp"

namespace vorn::test {
namespace {

// Where (x, y) of `widget` is in its native's surface, and that surface; nothing while it is not drawn.
struct SurfacePoint {
    GdkSurface* surface = nullptr;
    int x = 0, y = 0;
};

std::optional<SurfacePoint> surfacePointOf(Gtk::Widget& widget, double x, double y) {
    if (!widget.is_drawable() || widget.get_width() <= 0 || widget.get_height() <= 0) return std::nullopt;
    GtkNative* native = gtk_widget_get_native(widget.gobj());
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    // The Xlib calls made later on this surface need an X11 window behind it.
    if (!surface || !GDK_IS_X11_SURFACE(surface)) return std::nullopt;
    const graphene_point_t point = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
    graphene_point_t inNative;
    if (!gtk_widget_compute_point(widget.gobj(), GTK_WIDGET(native), &point, &inNative)) return std::nullopt;
    // The native's widgets start inside its surface by the width of a client-side shadow.
    double shadowX = 0, shadowY = 0;
    gtk_native_get_surface_transform(native, &shadowX, &shadowY);
    // Fractions are cut off here exactly as WindowEvents cuts them, because moveToAndWait compares
    // the two for equality: 20.5 with a shadow of 12 gives 32.
    return SurfacePoint{surface, static_cast<int>(inNative.x + shadowX), static_cast<int>(inNative.y + shadowY)};
}

// What the pointer did to one window, seen before any of its widgets sees it, and never taken.
class WindowEvents {
public:
    // Without a Gtk::Window as root nothing is attached, so the counts stay at zero and no motion
    // is recorded.
    explicit WindowEvents(Gtk::Widget& widget)
        : window_(dynamic_cast<Gtk::Window*>(widget.get_root())), events_(Gtk::EventControllerLegacy::create()) {
        if (!window_) return;
        events_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        events_->signal_event().connect(
            [this](const Glib::RefPtr<const Gdk::Event>& event) {
                const auto type = event->get_event_type();
                if (type == Gdk::Event::Type::BUTTON_PRESS) ++presses;
                if (type == Gdk::Event::Type::BUTTON_RELEASE) ++releases;
                double x = 0, y = 0;
                // Event positions are relative to the surface, shadow included, like those of
                // SurfacePoint.
                if (type == Gdk::Event::Type::MOTION_NOTIFY && event->get_position(x, y))
                    lastMotion = {static_cast<int>(x), static_cast<int>(y)};
                return false;
            },
            false);
        window_->add_controller(events_);
    }
    // The handler captures `this`, so the controller has to leave the window before this object
    // goes; copying is deleted for the same reason.
    ~WindowEvents() {
        if (window_) window_->remove_controller(events_);
    }
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    int presses = 0;
    int releases = 0;
    // Empty until a motion arrives after attaching, so an earlier position cannot end a wait.
    std::optional<std::pair<int, int>> lastMotion;

private:
    Gtk::Window* window_;
    Glib::RefPtr<Gtk::EventControllerLegacy> events_;
};

}  // namespace

TestPointer::TestPointer() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {
    const char* name = display_ ? DisplayString(display_.get()) : "none";
    // Not inherited by the programs the test starts (the web engine's), which would hold the lock
    // after the pointer is gone.
    lockFile_ =
        ::open(("/tmp/vorn-test-pointer" + std::string(name) + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    // Blocks until the current holder closes its file. flock treats each opening as a separate
    // owner, so a second pointer made in the same process while the first lives would wait on it
    // too.
    if (lockFile_ >= 0) ::flock(lockFile_, LOCK_EX);
}

TestPointer::~TestPointer() {
    if (lockFile_ >= 0) ::close(lockFile_);
}

bool TestPointer::ok() const {
    int event = 0, error = 0, major = 0, minor = 0;
    // The null check comes first because the XTEST query needs an open connection.
    return display_ && XTestQueryExtension(display_.get(), &event, &error, &major, &minor) &&
           GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

void TestPointer::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_.get(), -1, x, y, CurrentTime);
    // Returns once the server has processed the motion; GTK reads its own connection and sees it
    // only when the main loop runs.
    XSync(display_.get(), False);
}

void TestPointer::button(unsigned int number, bool down) {
    XTestFakeButtonEvent(display_.get(), number, down ? True : False, CurrentTime);
    XSync(display_.get(), False);
}

void TestPointer::press(unsigned int number) { button(number, true); }

void TestPointer::release(unsigned int number) { button(number, false); }

void TestPointer::turnWheel(int notches) {
    // X reports the wheel as buttons, 4 for up and 5 for down, one press and release per notch: -2
    // clicks button 4 twice, 0 does nothing.
    const unsigned int wheel = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        press(wheel);
        release(wheel);
    }
}

std::optional<TestPointer::ScreenPoint> TestPointer::pointOf(Gtk::Widget& widget, double x, double y) {
    const auto inSurface = surfacePointOf(widget, x, y);
    if (!inSurface) return std::nullopt;
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(inSurface->surface));
    int screenX = 0, screenY = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, gdk_x11_surface_get_xid(inSurface->surface), DefaultRootWindow(display),
                               inSurface->x, inSurface->y, &screenX, &screenY, &child))
        return std::nullopt;
    return ScreenPoint{screenX, screenY};
}

bool TestPointer::moveTo(Gtk::Widget& widget) {
    const auto point = middleOf(widget);
    if (point) moveTo(*point);
    return point.has_value();
}

bool TestPointer::moveToAndWait(Gtk::Widget& widget, double x, double y) {
    const auto inSurface = surfacePointOf(widget, x, y);
    const auto onScreen = pointOf(widget, x, y);
    if (!inSurface || !onScreen) return false;
    // Attached before the pointer moves, so the motion cannot be missed.
    WindowEvents seen(widget);
    moveTo(*onScreen);
    return iterateMainContextUntil([&] { return seen.lastMotion == std::pair{inSurface->x, inSurface->y}; });
}

bool TestPointer::pressAndWait(Gtk::Widget& widget) {
    WindowEvents seen(widget);
    press();
    return iterateMainContextUntil([&] { return seen.presses > 0; });
}

bool TestPointer::releaseAndWait(Gtk::Widget& widget) {
    WindowEvents seen(widget);
    release();
    return iterateMainContextUntil([&] { return seen.releases > 0; });
}

bool TestPointer::scrolledIntoView(Gtk::Widget& widget) {
    auto* scrolled = gtk_widget_get_ancestor(widget.gobj(), GTK_TYPE_SCROLLED_WINDOW);
    if (!scrolled) return true;
    const graphene_point_t middle = GRAPHENE_POINT_INIT(widget.get_width() / 2.0f, widget.get_height() / 2.0f);
    graphene_point_t inScrolled;
    if (!gtk_widget_compute_point(widget.gobj(), scrolled, &middle, &inScrolled)) return false;
    const int height = gtk_widget_get_height(scrolled);
    if (inScrolled.y >= 0 && inScrolled.y < height) return true;
    const auto top = middleOf(*Glib::wrap(scrolled));
    if (!top) return false;
    // `top` holds the view's middle, so this aims 12 pixels below its upper edge: middle 400 and
    // height 300 give 262, with the edge at 250.
    moveTo(top->first, top->second - height / 2 + 12);
    turnWheel(inScrolled.y < 0 ? -1 : 1);
    // False even after turning the wheel, since the scroll takes effect only when the main loop
    // handles it; the caller asks again later.
    return false;
}

bool TestPointer::click(Gtk::Widget& widget, unsigned int button) {
    if (!widget.is_drawable() || !scrolledIntoView(widget) || !moveTo(widget)) return false;
    press(button);
    release(button);
    return true;
}

std::function<bool()> TestPointer::clickThen(Find find, std::function<bool()> done, unsigned int button) {
    // `clicked` lives in the returned function and survives between polls. While `find` gives null
    // or the click is refused, the next poll tries again; `done` is not asked before the click,
    // but may be in the same poll. The function holds `this`, so the pointer must outlive it.
    return [this, find = std::move(find), done = std::move(done), button, clicked = false]() mutable {
        if (!clicked) {
            auto* widget = find();
            clicked = widget && click(*widget, button);
        }
        return clicked && done();
    };
}

}  // namespace vorn::test
