#pragma once

#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrolledwindow.h>

namespace vorn {

// A row of chips that scrolls sideways when it is wider than its room, so every chip stays reachable: a
// thin scrollbar below the chips shows while the row is wider than its room, the mouse wheel turns it sideways,
// a chip that takes the keyboard focus is scrolled into view, and the row opens at its start, which lies on
// the right in right-to-left text. A chip it is told to keep (the selected one) stays in view as the row's
// room shrinks.
class VornChipScroller : public Gtk::ScrolledWindow {
public:
    VornChipScroller();
    ~VornChipScroller() override;
    VornChipScroller(const VornChipScroller&) = delete;
    VornChipScroller& operator=(const VornChipScroller&) = delete;

    // Scrolls `chip`, a chip of the row, into view once laid out, and keeps it there while it stays in the row.
    void keepInView(Gtk::Widget& chip);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;

private:
    bool scrollSideways(double dx, double dy);
    bool rightToLeft() const;
    // The scroll position as a distance from the row's start, kept across new chips, widths and directions.
    void rememberPosition();
    void restorePosition();
    void showKeptChipAfterLayout();
    void showKeptChip();
    void forgetKeptChip();

    Glib::RefPtr<Gtk::EventControllerScroll> wheel_;
    double distanceFromStart_ = 0;
    bool restoring_ = false;
    // Cleared by GObject when the chip goes.
    GtkWidget* kept_ = nullptr;
    bool keptChipPending_ = false;
};

}  // namespace vorn
