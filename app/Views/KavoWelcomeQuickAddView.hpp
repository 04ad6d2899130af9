#pragma once

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "app/ViewModels/Needs/KavoServiceAdding.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

struct KavoWelcomeQuickAddState;

// What the stage shows while no service is selected: the brand, the popular templates as tiles
// that can be ticked and added in one step, a way into the full catalog, and three feature pills.
class KavoWelcomeQuickAddView : public Gtk::Box {
public:
    KavoWelcomeQuickAddView(const KavoServiceAdding& adding, const Published<VornLanguage>& language,
                            KavoWelcomeQuickAddState& state);

    // The popular templates in list order; ids the catalog does not know are left out.
    static std::vector<KavoServiceTemplate> templates();
    // Pressing the add button: a warning toast with nothing ticked, else the ticked templates
    // added in popular-list order and the ticks cleared.
    void addSelected();
    void toggle(const std::string& templateID);

private:
    void build();
    void refreshSelection();
    std::string text(const char* english, const char* turkish) const;

    KavoServiceAdding adding_;
    // The published language the texts follow.
    const Published<VornLanguage>& language_;
    KavoWelcomeQuickAddState& state_;
    Gtk::Label* countLabel_ = nullptr;
    std::vector<std::pair<std::string, Gtk::Button*>> tiles_;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
