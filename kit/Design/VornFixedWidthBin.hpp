#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// Holds one child at a fixed width, which grows only for a child that cannot shrink that far; the height
// follows from the width, so long texts wrap instead of widening it. (A box's own width is its children's.)
class VornFixedWidthBin : public Gtk::Widget {
public:
    explicit VornFixedWidthBin(int width);
    ~VornFixedWidthBin() override;
    VornFixedWidthBin(const VornFixedWidthBin&) = delete;
    VornFixedWidthBin& operator=(const VornFixedWidthBin&) = delete;

    // The bin takes the child for its life.
    void setChild(Gtk::Widget& child);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    int widthFor(const Gtk::Widget& child) const;
    void releaseChild();

    const int width_;
    Gtk::Widget* child_ = nullptr;
};

}  // namespace vorn
