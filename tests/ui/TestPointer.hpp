#pragma once

// The test display's pointer, moved, pressed and its wheel turned through the XTEST extension as a
// person's mouse is: a click lands wherever a widget is drawn on the screen, so a widget that is
// covered, scrolled away or not shown yet does not get it. X11 only. Test processes share one
// display, so a pointer holds a lock on it while it lives.

#include <gtkmm/widget.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Xlib's display, named without Xlib, whose macros (None, Bool, Status) clash with gtkmm's names.
struct _XDisplay;

namespace vorn::test {

class TestPointer {
public:
    using Find = std::function<Gtk::Widget*()>;
    using ScreenPoint = std::pair<int, int>;

    TestPointer();
    ~TestPointer();
    TestPointer(const TestPointer&) = delete;
    TestPointer& operator=(const TestPointer&) = delete;

    // Whether the display is X11 with the XTEST extension.
    bool ok() const;

    // On the screen.
    void moveTo(int x, int y);
    void moveTo(ScreenPoint point) { moveTo(point.first, point.second); }
    // Button 1 is the primary button, 3 the secondary one.
    void press(unsigned int button = 1);
    void release(unsigned int button = 1);
    // Turns the wheel by `notches`: down (toward the end of a page) when positive, up when negative.
    void turnWheel(int notches);

    // Where (x, y) of `widget` is on the screen; nothing while the widget is not drawn.
    static std::optional<ScreenPoint> pointOf(Gtk::Widget& widget, double x, double y);
    static std::optional<ScreenPoint> middleOf(Gtk::Widget& widget) {
        return pointOf(widget, widget.get_width() / 2.0, widget.get_height() / 2.0);
    }

    // Moves to the widget's middle; false while it is not drawn.
    bool moveTo(Gtk::Widget& widget);
    // Moves to (x, y) of `widget`; true once its window saw the pointer arrive there, so what the
    // widgets do with the motion has happened.
    bool moveToAndWait(Gtk::Widget& widget, double x, double y);
    // Presses, or lets go of, the first button where the pointer is; true once the window of `widget` got it.
    bool pressAndWait(Gtk::Widget& widget);
    bool releaseAndWait(Gtk::Widget& widget);
    // Presses and releases the first button where the pointer is; true once the window of `widget`
    // got both.
    bool clickAndWait(Gtk::Widget& widget) { return pressAndWait(widget) && releaseAndWait(widget); }

    // Whether the widget's middle is in the shown part of its scrolled window. When it is not, one
    // turn of the wheel over the top of that part moves it closer, as a user scrolls to what they
    // look for; what passes under the pointer there has already left the view.
    bool scrolledIntoView(Gtk::Widget& widget);
    // Clicks the widget's middle with `button` (3 for a right-click), scrolling to it first; false,
    // and nothing pressed, while it is not drawn or not scrolled into view yet.
    bool click(Gtk::Widget& widget, unsigned int button = 1);
    // A step of a script: clicks the widget `find` names once it is drawn, then is done when `done`
    // holds. The click is made once.
    std::function<bool()> clickThen(Find find, std::function<bool()> done, unsigned int button = 1);

private:
    void button(unsigned int number, bool down);

    std::unique_ptr<_XDisplay, int (*)(_XDisplay*)> display_;
    int lockFile_ = -1;
};

}  // namespace vorn::test
