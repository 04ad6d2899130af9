#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// A leading part and a trailing part on one row, the trailing one at the row's end (on the left in
// right-to-left text). When the two do not fit side by side at their natural widths, the trailing part
// moves to a row of its own below, still at the end, and the leading part takes the whole width, where a
// text longer still is cut by the leading part itself.
class VornLeadingTrailingRow : public Gtk::Widget {
public:
    // Both parts are placed in the row.
    VornLeadingTrailingRow(Gtk::Widget& leading, Gtk::Widget& trailing, int spacing, int lineSpacing);
    ~VornLeadingTrailingRow() override;

    // Whether the two parts share one row at this width.
    bool sharesOneRow(int width) const;

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    struct Heights {
        int leading = 0;
        int trailing = 0;
    };

    static int naturalWidth(const Gtk::Widget& part);
    static int naturalHeight(const Gtk::Widget& part, int width);
    // The parts' heights at the widths they get in a row this wide.
    Heights heightsAt(int width) const;

    Gtk::Widget& leading_;
    Gtk::Widget& trailing_;
    int spacing_;
    int lineSpacing_;
};

}  // namespace vorn
