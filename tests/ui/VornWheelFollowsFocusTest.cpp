// The mouse wheel over sliders and spin buttons in a scrolled view, turned through the test display.

#include <gtest/gtest.h>

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>

#include "kit/Design/VornScreenPlacement.hpp"
#include "kit/Design/VornWheelFollowsFocus.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/TestPointer.hpp"

using namespace vorn;

namespace {

struct ControlCase {
    std::string name;
    std::function<Gtk::Widget*(Glib::RefPtr<Gtk::Adjustment>)> make;
};

TEST(VornWheelFollowsFocus, OverAnUnfocusedControlTheWheelScrollsTheViewAndOverAFocusedOneItSetsTheValue) {
    test::TestPointer pointer;
    if (!pointer.ok() || !VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default()))
        GTEST_SKIP() << "needs X11 with XTEST";
    const ControlCase controls[] = {
        {"slider", [](auto adjustment) { return Gtk::make_managed<Gtk::Scale>(adjustment); }},
        {"spin button", [](auto adjustment) { return Gtk::make_managed<Gtk::SpinButton>(adjustment); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // A field, the control, and enough below them to scroll.
        Gtk::Window window;
        window.set_default_size(320, 240);
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
        auto* field = Gtk::make_managed<Gtk::Entry>();
        column->append(*field);
        const auto value = Gtk::Adjustment::create(50, 0, 100, 1, 10);
        auto* control = c.make(value);
        column->append(*control);
        auto* rest = Gtk::make_managed<Gtk::Box>();
        rest->set_size_request(-1, 1000);
        column->append(*rest);
        scroller->set_child(*column);
        window.set_child(*scroller);
        VornWheelFollowsFocus::install(window);
        window.present();
        const auto offset = scroller->get_vadjustment();
        ASSERT_TRUE(test::iterateMainContextUntil(
            [&] { return window.get_mapped() && control->get_height() > 0 && VornScreenPlacement::frame(window); }));

        // The field has the focus: the turn scrolls the view and leaves the value alone.
        field->grab_focus();
        ASSERT_TRUE(pointer.moveTo(*control));
        pointer.turnWheel(1);
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return offset->get_value() > 0; }));
        EXPECT_EQ(value->get_value(), 50);

        // Back at the top with the control focused, the turn is the control's.
        offset->set_value(0);
        control->grab_focus();
        ASSERT_TRUE(test::iterateMainContextUntil([&] {
            double x = 0, y = 0;
            return control->translate_coordinates(window, 0, 0, x, y) && y < 100;
        }));
        ASSERT_TRUE(pointer.moveTo(*control));
        pointer.turnWheel(1);
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return value->get_value() != 50; }));
        EXPECT_EQ(offset->get_value(), 0);

        // Focus elsewhere again, and the wheel is the view's once more.
        field->grab_focus();
        const double set = value->get_value();
        pointer.turnWheel(1);
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return offset->get_value() > 0; }));
        EXPECT_EQ(value->get_value(), set);
        window.destroy();
    }
}

}  // namespace
