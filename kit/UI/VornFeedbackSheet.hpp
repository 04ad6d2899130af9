#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Cloud/VornFeedbackSheetState.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The in-app feedback composer: the app's mark and a note form (kind, address, name, title,
// details, screenshots), an error banner and the send row; after a successful send, a receipt in
// place of the form. A host shows it in a window and takes it down from `onClose`; without
// `onClose` the sheet has no close button and no Done button.
class VornFeedbackSheet : public Gtk::Overlay {
public:
    VornFeedbackSheet(std::string appName, VornAppVersion version, VornProductPalette palette, VornLanguage language,
                      std::optional<std::string> baseURL, std::function<void()> onClose);

    VornFeedbackSheetState& uiState() { return *uiState_; }

private:
    std::string text(const char* english, const char* turkish) const;
    Gtk::Widget* headerRow();
    Gtk::Widget* kindBlock();
    Gtk::Widget* detailsBlock();
    Gtk::Widget* screenshotsBlock();
    Gtk::Widget* errorBanner();
    Gtk::Widget* actionRow();
    Gtk::Widget* receiptCard(const VornFeedbackReceipt& receipt);
    void chooseImages();
    void render();
    void renderScreenshots();

    const VornProductPalette palette_;
    const std::function<void()> onClose_;
    std::shared_ptr<VornFeedbackSheetState> uiState_;

    Gtk::Box column_{Gtk::Orientation::VERTICAL, 16};
    Gtk::Box form_{Gtk::Orientation::VERTICAL, 14};
    Gtk::Box receiptHolder_{Gtk::Orientation::VERTICAL};
    std::vector<std::pair<VornFeedbackKind, Gtk::Button*>> chips_;
    Gtk::Entry email_, senderName_, subject_;
    Gtk::TextView details_;
    Gtk::Label hint_, errorText_, sendLabel_;
    Gtk::Box thumbnails_{Gtk::Orientation::HORIZONTAL, 10};
    Gtk::Widget* thumbnailScroller_ = nullptr;
    Gtk::Widget* banner_ = nullptr;
    Gtk::Spinner sendSpinner_;
    Gtk::Button send_;
    std::vector<VornUUID> shownScreenshots_;
    std::optional<VornFeedbackReceipt> shownReceipt_;
    Glib::RefPtr<Gtk::FileChooserNative> chooser_;
    // Last, so that it ends before the widgets it renders go.
    ScopedConnection stateConnection_;
};

}  // namespace vorn
