/*
 * Parks widgets in the box of a window that is created but not shown, for as long as they have no
 * other parent. keep() registers a widget and watches its parent property; each change posts a
 * check to the main loop, which appends the widget to the box if it is still registered and still
 * parentless. letGo() ends that watch before it takes the widget out, so its own removal posts no
 * check.
 */
#include "app/Web/KavoPagesBackstage.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {

// GTK holds its own reference to a toplevel and drops it in gtk_window_destroy(); the extra one
// taken here keeps window_ valid until the destructor's unref.
KavoPagesBackstage::KavoPagesBackstage()
    : window_(GTK_WINDOW(g_object_ref(gtk_window_new()))), stand_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
    gtk_window_set_child(window_, stand_);
}

KavoPagesBackstage::~KavoPagesBackstage() {
    // Walks a copy, because letGo() erases from kept_.
    for (auto* page : std::vector(kept_)) letGo(page);
    gtk_window_destroy(window_);
    g_object_unref(window_);
}

void KavoPagesBackstage::keep(GtkWidget* page) {
    if (std::ranges::find(kept_, page) != kept_.end()) return;
    kept_.push_back(page);
    g_signal_connect(page, "notify::parent", G_CALLBACK((ExceptionBarrier::guarded<"backstage", &parentChanged>)),
                     this);
    takeInIfLoose(page);
}

void KavoPagesBackstage::letGo(GtkWidget* page) {
    if (std::erase(kept_, page) == 0) return;
    g_signal_handlers_disconnect_by_data(page, this);
    if (gtk_widget_get_parent(page) == stand_) gtk_box_remove(GTK_BOX(stand_), page);
}

// Not at once: a place that takes the page from here lets it go first, and puts it in its own place right after.
void KavoPagesBackstage::parentChanged(GObject* page, GParamSpec*, void* data) {
    auto* backstage = static_cast<KavoPagesBackstage*>(data);
    MainThread::post([alive = std::weak_ptr<bool>(backstage->alive_), backstage, page = GTK_WIDGET(page)] {
        // The page may be gone by now, so its address is only compared with kept_ until it is
        // found there.
        if (alive.lock() && std::ranges::find(backstage->kept_, page) != backstage->kept_.end())
            backstage->takeInIfLoose(page);
    });
}

void KavoPagesBackstage::takeInIfLoose(GtkWidget* page) {
    if (!gtk_widget_get_parent(page)) gtk_box_append(GTK_BOX(stand_), page);
}

}  // namespace vorn
