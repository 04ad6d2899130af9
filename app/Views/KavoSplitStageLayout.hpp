#pragma once

#include <functional>

#include <gtkmm/widget.h>

namespace vorn {

// Lays out the stage's panes: the primary pane alone, or the primary pane, the divider and the
// second column side by side with the primary width from the split ratio.
class KavoSplitStageLayout : public Gtk::Widget {
public:
    KavoSplitStageLayout(Gtk::Widget& primary, Gtk::Widget& divider, Gtk::Widget& secondary,
                         std::function<double()> splitRatio);
    ~KavoSplitStageLayout() override;

    void setSplit(bool split);
    bool isSplit() const { return split_; }
    // The widths of the last layout, which a divider drag starts from.
    double lastPrimaryWidth() const { return lastPrimaryWidth_; }
    double lastStageWidth() const { return lastStageWidth_; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural, int& minimum_baseline,
                       int& natural_baseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    Gtk::Widget& primary_;
    Gtk::Widget& divider_;
    Gtk::Widget& secondary_;
    std::function<double()> splitRatio_;
    bool split_ = false;
    double lastPrimaryWidth_ = 0;
    double lastStageWidth_ = 0;
};

}  // namespace vorn
