#include "app/Web/KavoPageWindowsGate.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

KavoPageWindowsGate::KavoPageWindowsGate(const Published<bool>& windowTakesRequests) { follow(windowTakesRequests); }

KavoPageWindowsGate::~KavoPageWindowsGate() {
    for (auto* window : windows_) g_signal_handlers_disconnect_by_data(window, this);
    for (auto* chooser : choosers_) g_object_weak_unref(G_OBJECT(chooser), &finalised, this);
}

void KavoPageWindowsGate::follow(const Published<bool>& windowTakesRequests) {
    windowTakesRequests_ = &windowTakesRequests;
    followed_ = windowTakesRequests.signalChanged().connect([this](bool takes) { followed(takes); });
}

void KavoPageWindowsGate::show(GtkWindow* window) {
    if (std::ranges::find(windows_, window) == windows_.end()) {
        windows_.push_back(window);
        g_signal_connect(window, "destroy", G_CALLBACK((ExceptionBarrier::guarded<"page-window", &destroyed>)), this);
    }
    if (windowTakesRequests_->get()) present(window);
}

void KavoPageWindowsGate::show(GtkNativeDialog* chooser) {
    if (std::ranges::find(choosers_, chooser) == choosers_.end()) {
        choosers_.push_back(chooser);
        g_object_weak_ref(G_OBJECT(chooser), &finalised, this);
    }
    if (windowTakesRequests_->get()) present(chooser);
}

// Made transient at each showing: a window that waited stands over the main window of the moment it shows.
void KavoPageWindowsGate::present(GtkWindow* window) const {
    gtk_window_set_transient_for(window, mainWindow());
    gtk_window_present(window);
}

void KavoPageWindowsGate::present(GtkNativeDialog* chooser) const {
    gtk_native_dialog_set_transient_for(chooser, mainWindow());
    gtk_native_dialog_show(chooser);
}

void KavoPageWindowsGate::followed(bool takesRequests) {
    for (auto* window : std::vector(windows_)) {
        if (takesRequests)
            present(window);
        else
            gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
    }
    for (auto* chooser : std::vector(choosers_)) {
        if (takesRequests)
            present(chooser);
        else
            gtk_native_dialog_hide(chooser);
    }
}

void KavoPageWindowsGate::destroyed(GtkWidget* window, void* gate) {
    std::erase(static_cast<KavoPageWindowsGate*>(gate)->windows_, GTK_WINDOW(window));
}

void KavoPageWindowsGate::finalised(void* gate, GObject* chooser) {
    std::erase(static_cast<KavoPageWindowsGate*>(gate)->choosers_, reinterpret_cast<GtkNativeDialog*>(chooser));
}

}  // namespace vorn
