/*
 * Ties a popup's web view to a window of its own and brings both ways of closing, by the page and
 * by the user, onto one path. A page's close request becomes a window close, whose signal runs
 * windowClosing() and reports to the owner. The controller holds its own references, so both
 * pointers stay valid until its destructor.
 */
#include "app/Web/KavoAuthPopupController.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <utility>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

namespace {

// A C++ exception must not unwind through GLib's C frames, so each handler is connected through
// this wrapper.
template <auto callback>
constexpr auto popupSignal = ExceptionBarrier::guarded<"popup-signal", callback>;

}  // namespace

struct KavoAuthPopupController::Callbacks {
    static void readyToShow(WebKitWebView*, gpointer self) {
        auto* popup = static_cast<KavoAuthPopupController*>(self);
        popup->windows_.show(popup->window_);
    }
    static void pageClosed(WebKitWebView*, gpointer self) { static_cast<KavoAuthPopupController*>(self)->close(); }
    static gboolean closeRequest(GtkWindow*, gpointer self) {
        static_cast<KavoAuthPopupController*>(self)->windowClosing();
        // FALSE lets GTK go on and destroy the window. Nothing may use self here, as the report
        // may have deleted the controller.
        return FALSE;
    }
};

KavoAuthPopupController::KavoAuthPopupController(VornUUID serviceID, VornUUID sessionID, WebKitWebView* webView,
                                                 const std::string& title, KavoPageWindowsGate& windows,
                                                 std::function<void(KavoAuthPopupController*)> onClosed)
    : serviceID_(serviceID),
      sessionID_(sessionID),
      window_(GTK_WINDOW(gtk_window_new())),
      webView_(WEBKIT_WEB_VIEW(g_object_ref_sink(webView))),
      windows_(windows),
      onClosed_(std::move(onClosed)) {
    // GTK owns a new toplevel window itself; this extra reference keeps the pointer valid after
    // the window is destroyed.
    g_object_ref(window_);
    gtk_window_set_title(window_, title.c_str());
    gtk_window_set_default_size(window_, width, height);
    gtk_window_set_resizable(window_, TRUE);
    gtk_window_set_child(window_, GTK_WIDGET(webView_));
    g_signal_connect(webView_, "ready-to-show", G_CALLBACK(popupSignal<&Callbacks::readyToShow>), this);
    g_signal_connect(webView_, "close", G_CALLBACK(popupSignal<&Callbacks::pageClosed>), this);
    g_signal_connect(window_, "close-request", G_CALLBACK(popupSignal<&Callbacks::closeRequest>), this);
}

KavoAuthPopupController::~KavoAuthPopupController() {
    // Handlers go first, so that nothing below can call back into a half-destroyed object.
    // Destroying a window that is still open does not run onClosed_.
    g_signal_handlers_disconnect_by_data(webView_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    if (!closed_) {
        webkit_web_view_stop_loading(webView_);
        gtk_window_destroy(window_);
    }
    g_object_unref(webView_);
    g_object_unref(window_);
}

void KavoAuthPopupController::close() { gtk_window_close(window_); }

void KavoAuthPopupController::windowClosing() {
    if (std::exchange(closed_, true)) return;
    webkit_web_view_stop_loading(webView_);
    g_signal_handlers_disconnect_by_data(webView_, this);
    // Must stay the last step: the callback is moved into a local so that it survives if the owner
    // deletes this controller during the call.
    if (auto onClosed = std::move(onClosed_)) onClosed(this);
}

}  // namespace vorn
