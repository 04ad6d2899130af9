#pragma once

#include <vector>

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/widget.h>

#include "app/Views/KavoRowsInView.hpp"

namespace vorn {

// A column of rows that keeps its children in the order they came and lays them out the other way
// round, the last one on top, drawing only the rows in view. GTK 4.8 restyles every child after one
// put before them, so a row added on top goes to the end of the children instead. Tab moves by the
// rows' places on screen, from the top; screen readers, which follow the children, read the rows in
// the order they came, as in a log.
class KavoNewestOnTopRows : public Gtk::Widget {
public:
    explicit KavoNewestOnTopRows(int spacing);
    ~KavoNewestOnTopRows() override;
    KavoNewestOnTopRows(const KavoNewestOnTopRows&) = delete;
    KavoNewestOnTopRows& operator=(const KavoNewestOnTopRows&) = delete;

    // Follows the scrolled window's adjustment along the rows, so rows that scroll into view are drawn.
    void followScrolling(const Glib::RefPtr<Gtk::Adjustment>& alongTheRows) { inView_.follow(alongTheRows); }
    // Puts `row` right below `above` on screen, or on top without one; the row may be a child already.
    void placeBelow(Gtk::Widget& row, Gtk::Widget* above);
    void remove(Gtk::Widget& row);
    // The rows as shown, from the top down.
    std::vector<Gtk::Widget*> rowsFromTop();

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void releaseRows();
    GtkWidget* firstRow() const;
    // The width the rows have, for a height asked at no width: the scrolled window asks so on each
    // layout, and at their smallest width the rows' texts would all wrap anew. -1 before a layout.
    int widthOnScreen() const;

    const int spacing_;

    KavoRowsInView inView_{*this};
};

}  // namespace vorn
