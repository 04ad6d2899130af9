#pragma once

#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornTone.hpp"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

namespace vorn {

class VornFlowBox;

// One model of the all-models list: name with its badges, vendor and check mark, the summary,
// and the price, memory and capability chips. Rows are reused: `show` fills one for a model.
class VornModelRowView : public Gtk::Box {
public:
    VornModelRowView(VornColor accent, VornLanguage language);

    void show(const VornUnifiedModelRowItem& row, bool selected);
    void setSelected(bool selected);
    const std::string& modelId() const { return modelId_; }
    bool isSelected() const { return selected_; }

private:
    Gtk::Widget& chip(const std::string& text, VornTone tone);
    void clearChips();

    const VornColor accent_;
    const VornLanguage language_;
    std::string modelId_;
    bool selected_ = false;
    Gtk::Box nameLine_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Label name_;
    Gtk::Box badges_{Gtk::Orientation::HORIZONTAL, 6};
    Gtk::Label vendor_;
    Gtk::Widget* checkMark_ = nullptr;
    Gtk::Label summary_;
    VornFlowBox* chips_ = nullptr;
};

}  // namespace vorn
