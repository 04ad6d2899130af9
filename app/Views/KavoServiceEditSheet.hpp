#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "app/ViewModels/Needs/KavoServiceEditing.hpp"
#include "app/ViewState/KavoServiceEditState.hpp"
#include "app/Views/KavoSheetWindow.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The sheet that edits one service: name, address, group, colour, switches, zoom, browser identity,
// dark hint and CSS on a private copy that reaches the service only through Save; Reset Session and
// Remove act at once. Every way out asks the view model to end the editing.
class KavoServiceEditSheet : public KavoSheetWindow {
public:
    static constexpr int width = 500;
    static constexpr int height = 550;

    KavoServiceEditSheet(const KavoServiceEditing& editing, const Published<VornLanguage>& language,
                         const KavoServiceInstance& service, Gtk::Window& parent);

    // Save: checks the address, hands the record over and closes, or shows why not.
    void saveChanges();
    void dismiss() override;
    const KavoServiceEditState& state() const { return uiState_; }

private:
    std::string text(const char* english, const char* turkish) const;
    void rebuild();
    Gtk::Widget* headerBar();
    Gtk::Widget* form();
    Gtk::Box* fieldRow(const std::string& title, std::string& field);
    Gtk::Widget* colourCard();
    Gtk::Widget* switchCard();
    Gtk::Widget* zoomCard();
    Gtk::Widget* browserCard();
    Gtk::Widget* buttonRow();
    void refreshColour();
    // Puts the message of a refused `field` under `input`, at the end of `area`.
    void placeProblem(KavoServiceEditState::Field field, Gtk::Box& area, Gtk::Entry& input);
    // Shows the refused save's message beside its field, brought into view with the field.
    void showValidationError();
    // Shows the message of a refused field under it, and none under the others.
    void showProblems();
    // Takes the message away once the edit has mended its field.
    void fieldEdited();

    struct ProblemPlace {
        Gtk::Box* area;
        Gtk::Entry* input;
        Gtk::Label* message;
    };

    KavoServiceEditing editing_;
    // The published language the texts follow.
    const Published<VornLanguage>& language_;
    const KavoServiceInstance service_;
    KavoServiceEditState uiState_;
    bool cssExpanded_ = false;
    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Box* badge_ = nullptr;
    Gtk::Label* badgeCount_ = nullptr;
    std::vector<std::pair<std::uint32_t, Gtk::Widget*>> swatches_;
    std::map<KavoServiceEditState::Field, ProblemPlace> problemPlaces_;
    ScopedConnection languageConnection_;
};

}  // namespace vorn
