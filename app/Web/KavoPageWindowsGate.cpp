#include "app/Web/KavoPageWindowsGate.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

KavoPageWindowsGate::~KavoPageWindowsGate() {
    for (auto* window : windows_) g_signal_handlers_disconnect_by_data(window, this);
}

void KavoPageWindowsGate::follow(const Published<bool>* windowTakesRequests) {
    windowTakesRequests_ = windowTakesRequests;
    followed_ = windowTakesRequests_
                    ? windowTakesRequests_->signalChanged().connect([this](bool takes) { followed(takes); })
                    : ScopedConnection();
}

void KavoPageWindowsGate::show(GtkWindow* window) {
    if (std::ranges::find(windows_, window) == windows_.end()) {
        windows_.push_back(window);
        g_signal_connect(window, "destroy", G_CALLBACK((ExceptionBarrier::guarded<"page-window", &destroyed>)), this);
    }
    if (open()) gtk_window_present(window);
}

void KavoPageWindowsGate::followed(bool takesRequests) {
    for (auto* window : std::vector(windows_)) {
        if (takesRequests)
            gtk_window_present(window);
        else
            gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
    }
}

void KavoPageWindowsGate::destroyed(GtkWidget* window, void* gate) {
    std::erase(static_cast<KavoPageWindowsGate*>(gate)->windows_, GTK_WINDOW(window));
}

}  // namespace vorn
