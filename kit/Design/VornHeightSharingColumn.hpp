#pragma once

#include <gtkmm/widget.h>

#include "kit/Design/VornHeightSharing.hpp"

namespace vorn {

// A column of parts from the top, each as wide as the column, that share a height too small for all
// of them by VornHeightSharing. Meant for parts that scroll what does not fit (a scrolled window that
// propagates its natural height), which any height from their minimum suits.
class VornHeightSharingColumn : public Gtk::Widget {
public:
    VornHeightSharingColumn(int spacing, double floorShare);
    ~VornHeightSharingColumn() override;
    VornHeightSharingColumn(const VornHeightSharingColumn&) = delete;
    VornHeightSharingColumn& operator=(const VornHeightSharingColumn&) = delete;

    void append(Gtk::Widget& part);

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    const int spacing_;
    const VornHeightSharing sharing_;
};

}  // namespace vorn
