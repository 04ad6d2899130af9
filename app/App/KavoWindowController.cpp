/*
 * Builds the main window on demand and decides whether it is hidden, minimised or left to a quit.
 * A close request goes to windowShouldClose, which follows the setting to keepInBackground, to
 * terminate_, or to a question whose answer can lead to either. The hide setting and the tray's
 * reachability meet in showTaskbarEntry, and applyTaskbarEntry puts the result on the window's
 * surface. Reachability also chooses between hiding and minimising, so that the user keeps a way
 * back to the window.
 */
#include "app/App/KavoWindowController.hpp"

#include <adwaita.h>
#include <gdk/x11/gdkx.h>
#include <gtkmm/checkbutton.h>

#include "app/App/KavoQuestionDialog.hpp"
#include "app/App/KavoWindowSizeMemory.hpp"
#include "app/Layout/KavoWindowSizing.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "kit/Design/VornUnifiedTitlebar.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// gtkmm takes every window out of its application when it is hidden, and GTK then never gives a
// window that comes back its close button and menu actions again. This window is hidden only to
// keep running in the background, so it stays with the application. Called on a new window,
// gtkmm's handler is the only one on "hide".
void keepInApplicationWhenHidden(Gtk::Window& window) {
    // The match is on the signal alone, so it takes the first handler found, whoever connected it.
    const guint hide = g_signal_lookup("hide", GTK_TYPE_WIDGET);
    if (const gulong handler =
            g_signal_handler_find(window.gobj(), G_SIGNAL_MATCH_ID, hide, 0, nullptr, nullptr, nullptr))
        g_signal_handler_disconnect(window.gobj(), handler);
}

}  // namespace

KavoWindowController::KavoWindowController(KavoWorkspaceViewModel& viewModel,
                                           Glib::RefPtr<Gtk::Application> application,
                                           std::function<Gtk::Widget*()> makeContent, std::function<void()> terminate,
                                           const Published<bool>& trayReachable)
    : viewModel_(viewModel),
      application_(std::move(application)),
      makeContent_(std::move(makeContent)),
      terminate_(std::move(terminate)),
      trayReachable_(trayReachable) {
    trayConnection_ = trayReachable_.signalChanged().connect([this](bool reachable) { followTray(reachable); });
    taskbarEntrySetting_.emplace(
        viewModel_.settingsEditing().state.settings, [](const KavoSettings& s) { return s.hideDockIcon; },
        [this](bool hidden) {
            taskbarEntryHiddenBySettings_ = hidden;
            showTaskbarEntry();
        });
}

KavoWindowController::~KavoWindowController() = default;

Gtk::ApplicationWindow& KavoWindowController::ensureWindow() {
    if (window_) return *window_;
    window_ = std::make_unique<Gtk::ApplicationWindow>(application_);
    auto& window = *window_;
    // Must come before the size memory is made below: that connects its own handler to "hide",
    // which this call could otherwise remove.
    keepInApplicationWhenHidden(window);
    window.set_title(windowTitle);
    window.add_css_class("vorn-window");
    window.set_size_request(KavoWindowSizing::minimumSize.width, KavoWindowSizing::minimumSize.height);
    window.set_hide_on_close(false);
    vornConfigureUnifiedTitlebar(window, VornUnifiedTitlebarMode::unifiedHeader);
    window.set_child(*makeContent_());
    // Runs before GTK's default handler, and true stops the close there. As windowShouldClose
    // returns false on every path, a close request does not destroy the window.
    window.signal_close_request().connect([this] { return !windowShouldClose(); }, false);
    // There is no surface to carry the hints before realize, and a window realized again gets a
    // new one, so they are set each time.
    window.signal_realize().connect([this] { applyTaskbarEntry(); });
    sizeMemory_ = std::make_unique<KavoWindowSizeMemory>(window);
    return window;
}

void KavoWindowController::keepInBackground() {
    // A hidden window has no taskbar entry to click, so without a tray it is minimised instead.
    if (trayReachable_.get())
        window_->set_visible(false);
    else
        window_->minimize();
}

// Afterwards window_ is empty: window() gives null, and ensureWindow would build a second window.
// The released one stays alive, which keeps the size memory's reference to it valid.
void KavoWindowController::leaveWindowToProcessEnd() {
    // The size memory still writes the last size when this controller goes.
    (void)window_.release();
}

void KavoWindowController::keepReachable() {
    // A minimised window still counts as visible, so only one that was really hidden is brought
    // back.
    if (!window_ || window_->get_visible()) return;
    window_->set_visible(true);
    window_->minimize();
}

void KavoWindowController::followTray(bool reachable) {
    if (!reachable) keepReachable();
    showTaskbarEntry();
}

void KavoWindowController::showTaskbarEntry() {
    // Both conditions are needed: with the setting on, the entry still comes back once the tray is
    // gone, and leaves again when the tray returns.
    const bool hidden = taskbarEntryHiddenBySettings_ && trayReachable_.get();
    if (hidden == taskbarEntryHidden_) return;
    taskbarEntryHidden_ = hidden;
    // Before the window exists the value is only kept; the realize handler applies it later.
    if (window_) applyTaskbarEntry();
}

void KavoWindowController::applyTaskbarEntry() {
    auto surface = window_->get_surface();
    // The hints exist only on X11, and a window not yet realized has no surface.
    if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return;
    gdk_x11_surface_set_skip_taskbar_hint(surface->gobj(), taskbarEntryHidden_);
    gdk_x11_surface_set_skip_pager_hint(surface->gobj(), taskbarEntryHidden_);
}

// Carries out the close behaviour itself and then refuses the close request, so the window's fate
// rests with the branch taken.
bool KavoWindowController::windowShouldClose() {
    const auto residentCount = viewModel_.serviceSleep().residentServiceCount();
    switch (viewModel_.settingsEditing().state.settings.get().closeBehavior) {
        case KavoWindowCloseBehavior::hideToMenuBar:
            keepInBackground();
            break;
        case KavoWindowCloseBehavior::quit:
            terminate_();
            break;
        case KavoWindowCloseBehavior::ask:
            // With no resident service the question is skipped and the window goes to the
            // background, as if that had been the answer.
            if (residentCount > 0)
                promptCloseChoice(residentCount);
            else
                keepInBackground();
            break;
    }
    return false;
}

// Returns at once; the answer arrives later in the callback. A second close request while the
// question is up replaces it, because the assignment to closeQuestion_ destroys the earlier
// holder. The language is read once, so an open question keeps the texts it was made with.
void KavoWindowController::promptCloseChoice(std::int64_t residentCount) {
    const auto language = viewModel_.settingsEditing().state.language.get();
    auto text = [language](const std::string& en, const std::string& tr) { return vornText(en, tr, language); };
    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(
        GTK_WINDOW(window_->gobj()),
        text("Keep VornKavo running in the background?", "VornKavo arka planda çalışmaya devam etsin mi?").c_str(),
        vornCountText("{0} service(s) are currently active to receive messages. You can hide the window to the tray or "
                      "quit completely.",
                      "Şu anda {0} aktif servis mesajları almaya hazır. Pencereyi tepsiye gizleyebilir veya tamamen "
                      "çıkabilirsiniz.",
                      {residentCount}, language)
            .c_str()));
    adw_message_dialog_add_response(dialog, "keep", text("Keep in Background", "Arka Planda Tut").c_str());
    adw_message_dialog_add_response(dialog, "quit", text("Quit VornKavo", "Tamamen Çık").c_str());
    adw_message_dialog_add_response(dialog, "cancel", text("Cancel", "Vazgeç").c_str());
    adw_message_dialog_set_default_response(dialog, "keep");
    // Dismissing the dialog counts as "cancel", which matches neither branch of the callback:
    // nothing is hidden, ended or remembered, even with the box ticked.
    adw_message_dialog_set_close_response(dialog, "cancel");
    // Managed, so the dialog owns it once it is the extra child; the callback keeps only a bare
    // pointer, valid while the dialog lives.
    auto* remember = Gtk::make_managed<Gtk::CheckButton>(text("Remember my choice", "Seçimimi hatırla"));
    adw_message_dialog_set_extra_child(dialog, GTK_WIDGET(remember->gobj()));
    // Held by this controller: a quit from the tray or the end of the session while the question is
    // up takes it down with the window.
    closeQuestion_ = std::make_unique<KavoQuestionDialog>(dialog, [this, remember](const std::string& choice) {
        const bool rememberChoice = remember->get_active();
        if (choice == "keep") {
            if (rememberChoice)
                viewModel_.settingsCommands().updateSettings(
                    [](KavoSettings& s) { s.closeBehavior = KavoWindowCloseBehavior::hideToMenuBar; });
            keepInBackground();
        } else if (choice == "quit") {
            // The choice goes into the settings before terminate_ starts the quit.
            if (rememberChoice)
                viewModel_.settingsCommands().updateSettings(
                    [](KavoSettings& s) { s.closeBehavior = KavoWindowCloseBehavior::quit; });
            terminate_();
        }
    });
    closeQuestion_->present();
}

}  // namespace vorn
