#pragma once

#include <vector>

#include <gtkmm/widget.h>

namespace vorn {

// Equal columns, as many as fit at a minimum width, filled left to right and row by row; each
// child takes its column's full width, each row the height of its tallest child.
class VornAdaptiveGrid : public Gtk::Widget {
public:
    VornAdaptiveGrid(double minimumColumnWidth, double columnSpacing, double rowSpacing);
    ~VornAdaptiveGrid() override;

    void append(Gtk::Widget& child);

    // How many columns a width holds (at least one).
    static int columnsFor(double width, double minimumColumnWidth, double columnSpacing);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    // The row heights for a width.
    std::vector<int> rowHeights(int width) const;
    int columnWidth(int width) const;

    double minimumColumnWidth_;
    double columnSpacing_;
    double rowSpacing_;
};

}  // namespace vorn
