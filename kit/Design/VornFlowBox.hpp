#pragma once

#include <vector>

#include <gtkmm/widget.h>

#include "kit/Design/VornFlowLayout.hpp"

namespace vorn {

// A container whose children run in rows that wrap, each at its natural size (the arithmetic of
// VornFlowLayout), from the left, or from the right in right-to-left text. Its height follows the width it
// is given.
class VornFlowBox : public Gtk::Widget {
public:
    VornFlowBox(double spacing, double lineSpacing);
    ~VornFlowBox() override;

    void append(Gtk::Widget& child);
    void remove(Gtk::Widget& child);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    static std::vector<VornSize> naturalSizes(const std::vector<const Gtk::Widget*>& children);

    VornFlowLayout layout_;
};

}  // namespace vorn
