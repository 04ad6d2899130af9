#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornTone.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <functional>
#include <vector>

namespace vorn {

// "Quick Model Selection": the model in use, and up to four tiles (Auto, Fast & Economical, Most
// Capable, Free (Local)) that each apply one row; a tile without a row is left out.
class VornQuickPicksSection : public Gtk::Box {
public:
    using OnPick = std::function<void(const VornUnifiedModelRowItem&)>;

    VornQuickPicksSection(VornColor accent, VornLanguage language, OnPick onPick);

    void update(const std::vector<VornUnifiedModelRowItem>& rows, const VornAIConfig& config);
    const Gtk::Label& activeLabel() const { return active_; }
    // The tiles shown, in order.
    std::vector<Gtk::Button*> tiles() const;

private:
    Gtk::Widget& tile(const std::string& title, const std::string& badge, VornTone badgeTone,
                      const std::string& description, const VornUnifiedModelRowItem& row, bool selected);

    const VornColor accent_;
    const VornLanguage language_;
    const OnPick onPick_;
    Gtk::Label active_;
    Gtk::Grid grid_;
};

}  // namespace vorn
