// A control's tooltip never covers its own open list or menu: a dropdown, a menu button and the
// rail's context menu, under the real pointer of the test display.

#include <gtest/gtest.h>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/dropdown.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>

#include <optional>
#include <string>

#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLanguageMenuButton.hpp"
#include "kit/Design/VornPopoverTooltips.hpp"
#include "support/display/XTestKeyboard.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/TestPointer.hpp"

// X's headers define names that clash with gtkmm's, so they come last.
#include <gdk/x11/gdkx.h>

namespace vorn::test::workspace {
namespace {

Display* xDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

std::string firstLabelText(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget) && *gtk_label_get_text(GTK_LABEL(widget)))
        return gtk_label_get_text(GTK_LABEL(widget));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (auto text = firstLabelText(child); !text.empty()) return text;
    return {};
}

// The text of the tooltip on screen now, if one is: GTK's tooltip window is one of this process's
// surfaces among the screen's top-level X windows.
std::optional<std::string> shownTooltip() {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(xDisplay(), DefaultRootWindow(xDisplay()), &root, &parent, &children, &count)) return std::nullopt;
    std::optional<std::string> shown;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        GdkSurface* surface =
            gdk_x11_surface_lookup_for_display(GDK_X11_DISPLAY(gdk_display_get_default()), children[i]);
        GtkNative* native = surface ? gtk_native_get_for_surface(surface) : nullptr;
        if (native && gtk_widget_get_visible(GTK_WIDGET(native)) &&
            g_strcmp0(gtk_widget_get_css_name(GTK_WIDGET(native)), "tooltip") == 0)
            shown = firstLabelText(GTK_WIDGET(native));
    }
    if (children) XFree(children);
    return shown;
}

// Runs the main loop until GTK has handled every event the X server sent it so far: the server answers
// a round trip after everything it sent before, GTK's event source reads them all off the connection,
// and the motions it keeps back for the next frame are handled at that frame's start. A busy main
// context (an open popover animates) never goes idle, so this waits for a frame instead.
void takeEventsSentSoFar(Gtk::Widget& window) {
    XSync(xDisplay(), False);
    ASSERT_TRUE(iterateMainContextUntil([] { return XPending(xDisplay()) == 0; }));
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window.gobj());
    ASSERT_NE(clock, nullptr);
    const gint64 frame = gdk_frame_clock_get_frame_counter(clock);
    ASSERT_TRUE(iterateMainContextUntil([&] {
        window.queue_draw();
        return gdk_frame_clock_get_frame_counter(clock) > frame + 1;
    }));
}

// The middle of `widget` on the screen, offset by `dx` pixels.
std::pair<int, int> onScreen(Gtk::Widget& widget, int dx = 0) {
    GtkNative* native = gtk_widget_get_native(widget.gobj());
    graphene_rect_t bounds;
    EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(native), &bounds));
    double surfaceX = 0, surfaceY = 0;
    gtk_native_get_surface_transform(native, &surfaceX, &surfaceY);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(xDisplay(), gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(xDisplay()),
                          static_cast<int>(surfaceX + bounds.origin.x + bounds.size.width / 2) + dx,
                          static_cast<int>(surfaceY + bounds.origin.y + bounds.size.height / 2), &x, &y, &child);
    return {x, y};
}

// The popover that `holder` holds, at any depth.
Gtk::Popover* popoverOf(Gtk::Widget& holder) {
    for (auto* child = holder.get_first_child(); child; child = child->get_next_sibling()) {
        if (auto* popover = dynamic_cast<Gtk::Popover*>(child)) return popover;
        if (auto* inner = popoverOf(*child)) return inner;
    }
    return nullptr;
}

class PopoverTooltipsTest : public WorkspaceFixture {};

TEST_F(PopoverTooltipsTest, AControlsTooltipStaysAwayWhileItsListOrMenuIsOpen) {
    TestPointer pointer;
    XTestKeyboard keyboard;
    if (!pointer.ok() || !keyboard.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    makeWithABC();
    VornGlassStyle::install();
    VornPopoverTooltips::install();

    Gtk::Window window;
    window.set_decorated(false);
    window.add_css_class("vorn-window");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 40);
    auto* rail = Gtk::make_managed<KavoSidebarRailView>(*vm);
    row->append(*rail);
    auto* controls = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 40);
    controls->set_valign(Gtk::Align::START);
    auto* picker = KavoFormKit::menuPicker({"Off", "5 min", "10 min"}, 0, 110, [](int) {});
    picker->set_tooltip_text("Auto-sleep inactive services after:");
    picker->set_halign(Gtk::Align::START);
    controls->append(*picker);
    auto* language = Gtk::make_managed<VornLanguageMenuButton>(VornLanguage::en, [](const VornLanguageSelection&) {});
    language->set_halign(Gtk::Align::START);
    controls->append(*language);
    row->append(*controls);
    window.set_child(*row);
    window.set_default_size(600, 500);
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] {
        return window.get_mapped() && !rail->rows().empty() && rail->rows().front()->get_width() > 0 &&
               picker->get_width() > 0 && language->get_width() > 0;
    }));

    struct Control {
        const char* name;
        Gtk::Widget& widget;
        unsigned int button;  // the mouse button that opens its list or menu
    };
    const Control cases[] = {
        {"dropdown", *picker, 1},
        {"menu button", *language, 1},
        {"rail row context menu", *rail->rows().front(), 3},
    };
    // Rests the pointer on the control until GTK shows a tooltip: moved there again after each of GTK's
    // hover delays (500 ms), as a hand does; the tooltip's text.
    const auto hover = [&pointer](int x, int y) {
        std::optional<std::string> shown;
        const auto since = g_get_monotonic_time();
        iterateMainContextUntil([&, moves = 0]() mutable {
            if ((g_get_monotonic_time() - since) / 1'500'000 >= moves) pointer.moveTo(x + moves++ % 2, y);
            return (shown = shownTooltip()).has_value();
        });
        return shown;
    };
    for (const auto& control : cases) {
        SCOPED_TRACE(control.name);
        // Resting on the control shows its tooltip: the control has one, and it can be seen.
        const auto [x, y] = onScreen(control.widget);
        const auto tooltip = hover(x, y);
        ASSERT_TRUE(tooltip && !tooltip->empty());

        pointer.press(control.button);
        pointer.release(control.button);
        Gtk::Popover* popover = nullptr;
        ASSERT_TRUE(iterateMainContextUntil([&] {
            popover = popoverOf(control.widget);
            return popover && popover->get_mapped();
        }));

        // The hand moves a little on the control while its list is open. Once GTK has taken those
        // motions, it shows a tooltip within its hover delay; a longer timer of ours, started after,
        // runs out after GTK's.
        for (int dx = 1; dx <= 4; ++dx) pointer.moveTo(x + dx, y);
        takeEventsSentSoFar(window);
        bool waited = false;
        Glib::signal_timeout().connect_once([&] { waited = true; }, 1000);
        ASSERT_TRUE(iterateMainContextUntil([&] { return waited || shownTooltip(); }));
        EXPECT_EQ(shownTooltip(), std::nullopt) << "over the open list of the control";
        EXPECT_TRUE(popover->get_mapped());

        // Once the list has closed, the control has its tooltip again.
        keyboard.press({XK_Escape});
        pointer.moveTo(0, 0);
        ASSERT_TRUE(iterateMainContextUntil([&] { return !popover->get_mapped() && !shownTooltip(); }));
        EXPECT_EQ(hover(x, y), tooltip);
        pointer.moveTo(0, 0);
        ASSERT_TRUE(iterateMainContextUntil([&] { return !shownTooltip(); }));
    }
    window.destroy();
}

}  // namespace
}  // namespace vorn::test::workspace
