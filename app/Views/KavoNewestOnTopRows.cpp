#include "app/Views/KavoNewestOnTopRows.hpp"

#include <algorithm>
#include <vector>

#include <gtk/gtk.h>

namespace vorn {

KavoNewestOnTopRows::KavoNewestOnTopRows(int spacing) : spacing_(spacing) {
    // A widget its parent disposes is finalized before its C++ side goes, and must not still hold rows then.
    signal_destroy().connect(sigc::mem_fun(*this, &KavoNewestOnTopRows::releaseRows));
}

KavoNewestOnTopRows::~KavoNewestOnTopRows() { releaseRows(); }

void KavoNewestOnTopRows::releaseRows() {
    while (auto* row = get_first_child()) row->unparent();
}

void KavoNewestOnTopRows::placeBelow(Gtk::Widget& row, Gtk::Widget* above) {
    // Below on screen is before among the children; the end of them is the top.
    if (row.get_parent() == this && row.get_next_sibling() == above) return;
    if (above)
        row.insert_before(*this, *above);
    else
        row.insert_at_end(*this);
}

void KavoNewestOnTopRows::remove(Gtk::Widget& row) {
    if (row.get_parent() == this) row.unparent();
}

std::vector<Gtk::Widget*> KavoNewestOnTopRows::rowsFromTop() {
    std::vector<Gtk::Widget*> rows;
    for (auto* row = get_last_child(); row; row = row->get_prev_sibling()) rows.push_back(row);
    return rows;
}

Gtk::SizeRequestMode KavoNewestOnTopRows::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void KavoNewestOnTopRows::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                        int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
    if (orientation == Gtk::Orientation::VERTICAL && forSize < 0) forSize = widthOnScreen();
    const auto direction = static_cast<GtkOrientation>(orientation);
    int shown = 0;
    // Each layout measures every row several times: through C, as a C++ wrapper looked up per row
    // and call cost more than GTK's answer from its cache.
    for (auto* row = firstRow(); row; row = gtk_widget_get_next_sibling(row)) {
        if (!gtk_widget_get_visible(row)) continue;
        int rowMinimum = 0, rowNatural = 0;
        if (orientation == Gtk::Orientation::HORIZONTAL) {
            gtk_widget_measure(row, direction, -1, &rowMinimum, &rowNatural, nullptr, nullptr);
            minimum = std::max(minimum, rowMinimum);
            natural = std::max(natural, rowNatural);
        } else {
            gtk_widget_measure(row, direction, forSize, &rowMinimum, &rowNatural, nullptr, nullptr);
            minimum += rowMinimum;
            natural += rowNatural;
            ++shown;
        }
    }
    if (shown > 1) {
        minimum += spacing_ * (shown - 1);
        natural += spacing_ * (shown - 1);
    }
}

GtkWidget* KavoNewestOnTopRows::firstRow() const {
    return gtk_widget_get_first_child(const_cast<GtkWidget*>(GTK_WIDGET(gobj())));
}

int KavoNewestOnTopRows::widthOnScreen() const {
    if (get_width() <= 0) return -1;
    int minimum = 0, natural = 0, ignored = -1;
    measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
    return std::max(get_width(), minimum);
}

void KavoNewestOnTopRows::size_allocate_vfunc(int width, int height, int) {
    // Rows get their natural heights while they all fit, as a box gives them, else their smallest;
    // each row is measured once here, from the top.
    struct RowHeights {
        GtkWidget* row;
        int minimum = 0;
        int natural = 0;
    };
    std::vector<RowHeights> heights;
    int natural = 0;
    for (auto* row = gtk_widget_get_last_child(GTK_WIDGET(gobj())); row; row = gtk_widget_get_prev_sibling(row)) {
        if (!gtk_widget_get_visible(row)) continue;
        RowHeights rowHeights{row};
        gtk_widget_measure(row, GTK_ORIENTATION_VERTICAL, width, &rowHeights.minimum, &rowHeights.natural, nullptr,
                           nullptr);
        natural += rowHeights.natural;
        heights.push_back(rowHeights);
    }
    if (heights.size() > 1) natural += spacing_ * static_cast<int>(heights.size() - 1);
    const bool naturalFits = natural <= height;
    int y = 0;
    for (const auto& row : heights) {
        const int rowHeight = naturalFits ? row.natural : row.minimum;
        const GtkAllocation allocation{0, y, width, rowHeight};
        gtk_widget_size_allocate(row.row, &allocation, -1);
        y += rowHeight + spacing_;
    }
}

void KavoNewestOnTopRows::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!inView_.snapshot(snapshot, false)) Gtk::Widget::snapshot_vfunc(snapshot);
}

}  // namespace vorn
