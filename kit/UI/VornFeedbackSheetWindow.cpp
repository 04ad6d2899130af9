/*
 * Shows the feedback sheet in a modal window and gives it an `onClose` that only hides that
 * window, so the sheet and its state live on until the window is destroyed.
 */
#include "kit/UI/VornFeedbackSheetWindow.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

VornFeedbackSheetWindow::VornFeedbackSheetWindow(Gtk::Window* parent, std::string appName, VornAppVersion version,
                                                 VornProductPalette palette, VornLanguage language)
    : sheet_(std::move(appName), std::move(version), palette, language, std::nullopt, [this] { set_visible(false); }) {
    if (parent) set_transient_for(*parent);
    set_modal(true);
    set_title(vornText("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", language));
    set_default_size(620, 720);
    set_child(sheet_);
    // Without this, GTK would destroy the window on the window manager's close.
    set_hide_on_close(true);
}

}  // namespace vorn
