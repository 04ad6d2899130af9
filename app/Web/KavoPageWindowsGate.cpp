#include "app/Web/KavoPageWindowsGate.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

KavoPageWindowsGate::KavoPageWindowsGate(const Published<bool>& windowTakesRequests) { follow(windowTakesRequests); }

KavoPageWindowsGate::~KavoPageWindowsGate() {
    for (auto* window : windows_) g_signal_handlers_disconnect_by_data(window, this);
    for (auto* chooser : choosers_) {
        g_signal_handlers_disconnect_by_data(chooser, this);
        g_object_weak_unref(G_OBJECT(chooser), &finalised, this);
    }
}

void KavoPageWindowsGate::follow(const Published<bool>& windowTakesRequests) {
    windowTakesRequests_ = &windowTakesRequests;
    followed_ = windowTakesRequests.signalChanged().connect([this](bool takes) { followed(takes); });
    followed(windowTakesRequests.get());
}

void KavoPageWindowsGate::show(GtkWindow* window) {
    if (std::ranges::find(windows_, window) == windows_.end()) {
        windows_.push_back(window);
        g_signal_connect(window, "destroy", G_CALLBACK((ExceptionBarrier::guarded<"page-window", &destroyed>)), this);
    }
    if (takesRequests() && (gtk_window_get_modal(window) || !modalWaits())) present(window);
}

void KavoPageWindowsGate::show(GtkNativeDialog* chooser) {
    if (std::ranges::find(choosers_, chooser) == choosers_.end()) {
        choosers_.push_back(chooser);
        g_object_weak_ref(G_OBJECT(chooser), &finalised, this);
        g_signal_connect(chooser, "response", G_CALLBACK((ExceptionBarrier::guarded<"page-window", &answered>)), this);
    }
    if (takesRequests()) present(chooser);
}

bool KavoPageWindowsGate::modalWaits() const {
    return !choosers_.empty() || std::ranges::any_of(windows_, [](GtkWindow* w) { return gtk_window_get_modal(w); });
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

// In the order they were asked for; only the hidden ones, so that nothing on screen is raised over a modal one.
void KavoPageWindowsGate::presentWaiting() {
    const bool modalUp = modalWaits();
    for (auto* window : std::vector(windows_))
        if (!gtk_widget_get_visible(GTK_WIDGET(window)) && (gtk_window_get_modal(window) || !modalUp)) present(window);
    for (auto* chooser : std::vector(choosers_))
        if (!gtk_native_dialog_get_visible(chooser)) present(chooser);
}

void KavoPageWindowsGate::followed(bool takesRequests) {
    if (takesRequests) {
        presentWaiting();
        return;
    }
    for (auto* window : windows_) gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
    for (auto* chooser : std::vector(choosers_)) gtk_native_dialog_hide(chooser);
}

// A modal one answered lets the windows that waited for it show.
void KavoPageWindowsGate::destroyed(GtkWidget* window, void* data) {
    auto* gate = static_cast<KavoPageWindowsGate*>(data);
    std::erase(gate->windows_, GTK_WINDOW(window));
    if (gate->takesRequests()) gate->presentWaiting();
}

// Answered, a chooser is forgotten at once: hidden until it goes, it must not come back.
void KavoPageWindowsGate::answered(GtkNativeDialog* chooser, int, void* data) {
    auto* gate = static_cast<KavoPageWindowsGate*>(data);
    g_signal_handlers_disconnect_by_data(chooser, gate);
    g_object_weak_unref(G_OBJECT(chooser), &finalised, gate);
    gate->forget(chooser);
}

void KavoPageWindowsGate::finalised(void* data, GObject* chooser) {
    static_cast<KavoPageWindowsGate*>(data)->forget(reinterpret_cast<GtkNativeDialog*>(chooser));
}

void KavoPageWindowsGate::forget(GtkNativeDialog* chooser) {
    std::erase(choosers_, chooser);
    if (takesRequests()) presentWaiting();
}

}  // namespace vorn
