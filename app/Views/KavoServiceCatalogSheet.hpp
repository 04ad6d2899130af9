#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "app/ViewModels/Needs/KavoServiceAdding.hpp"
#include "app/ViewState/KavoCatalogSheetState.hpp"
#include "app/Views/KavoSheetWindow.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The add-service sheet: a modal window over the main window with the searchable template grid
// and, once a template is picked, the form that configures and adds it. Closing it, by its close
// button, Escape or a successful add, clears the view model's `showCatalogSheet`; the presenter
// then takes the window down.
class KavoServiceCatalogSheet : public KavoSheetWindow {
public:
    static constexpr int width = 780;
    static constexpr int height = 560;

    KavoServiceCatalogSheet(const KavoServiceAdding& adding, const Published<VornLanguage>& language,
                            Gtk::Window& parent);

    // The add button: hands the form to the view model; closes on success, else shows why.
    void addSelected();
    void dismiss() override;

private:
    std::string text(const char* english, const char* turkish) const;

    Gtk::Widget* headerBar();
    Gtk::Widget* catalogBrowserPane();
    Gtk::Button* categoryChip(const std::string& title, std::optional<KavoServiceCategory> category);
    Gtk::Button* templateCard(const KavoServiceTemplate& serviceTemplate);
    Gtk::Widget* configurePane(const KavoServiceTemplate& serviceTemplate);
    // A text field that shows `text` and hands every edit to `edit`.
    Gtk::Box* labeledField(const std::string& title, const std::string& placeholder, const Published<std::string>& text,
                           void (KavoCatalogSheetState::*edit)(std::string));

    void rebuildHeader();
    void rebuildChips();
    void rebuildGrid();
    void rebuildConfigurePane();
    void refreshChipSelection();
    void refreshCardSelection();
    void refreshValidationError();
    void updateSearchPlaceholder();

    KavoServiceAdding adding_;
    // The published language the texts follow.
    const Published<VornLanguage>& language_;
    KavoCatalogSheetState uiState_;
    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Box headerHolder_{Gtk::Orientation::VERTICAL};
    // The categories wrap onto a second line where the pane is narrow, so each shows whole.
    VornFlowBox chipRow_{8, 8};
    Gtk::FlowBox grid_;
    Gtk::Entry searchField_;
    Gtk::Box configureHolder_{Gtk::Orientation::HORIZONTAL};
    Gtk::Box* addressField_ = nullptr;
    Gtk::Box* validationBox_ = nullptr;
    Gtk::Label* validationLabel_ = nullptr;
    std::vector<std::pair<std::optional<KavoServiceCategory>, Gtk::Button*>> chips_;
    std::vector<std::pair<std::string, Gtk::Button*>> cards_;
    std::vector<ScopedConnection> connections_;
    std::vector<ScopedConnection> paneConnections_;
};

}  // namespace vorn
