#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/togglebutton.h>

namespace vorn {

// A row of joined glass segments of which exactly one is chosen, as a segmented picker shows its
// choices. Choosing another segment calls `onChoose` with its index; `select` moves the mark
// without calling it. A class the caller adds gives the segments' text size.
class VornSegmentedControl : public Gtk::Box {
public:
    VornSegmentedControl(const std::vector<std::string>& titles, int selected, std::function<void(int)> onChoose);

    void select(int index);
    int selected() const { return selected_; }
    Gtk::ToggleButton& segment(int index) { return *segments_.at(index); }

private:
    std::vector<Gtk::ToggleButton*> segments_;
    std::function<void(int)> onChoose_;
    int selected_;
};

}  // namespace vorn
