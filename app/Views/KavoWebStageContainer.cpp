#include "app/Views/KavoWebStageContainer.hpp"

#include <gtkmm/binlayout.h>

namespace vorn {

KavoWebStageContainer::KavoWebStageContainer() {
    g_weak_ref_init(&mounted_, nullptr);
    set_layout_manager(Gtk::BinLayout::create());
    set_hexpand(true);
    set_vexpand(true);
    // A page laid out off the window keeps its old size until the engine draws it for its place
    // here; meanwhile it must not spill over the drawer beside the stage.
    set_overflow(Gtk::Overflow::HIDDEN);
}

KavoWebStageContainer::~KavoWebStageContainer() {
    display(nullptr);
    g_weak_ref_clear(&mounted_);
}

GtkWidget* KavoWebStageContainer::mountedWebView() const {
    auto* object = g_weak_ref_get(const_cast<GWeakRef*>(&mounted_));
    if (!object) return nullptr;
    g_object_unref(object);  // the pool keeps it alive; only the pointer is wanted
    return GTK_WIDGET(object);
}

void KavoWebStageContainer::display(GtkWidget* webView) {
    GtkWidget* old = mountedWebView();
    // Another container may have taken the same view meanwhile (a swap of the split panes),
    // so "already mounted" means mounted here.
    if (old == webView && (!webView || gtk_widget_get_parent(webView) == GTK_WIDGET(gobj()))) return;
    if (old && gtk_widget_get_parent(old) == GTK_WIDGET(gobj())) gtk_widget_unparent(old);
    g_weak_ref_set(&mounted_, webView);
    if (!webView) return;
    if (GtkWidget* parent = gtk_widget_get_parent(webView); parent && parent != GTK_WIDGET(gobj())) {
        g_object_ref(webView);
        if (GTK_IS_BOX(parent))
            gtk_box_remove(GTK_BOX(parent), webView);
        else
            gtk_widget_unparent(webView);
        gtk_widget_set_parent(webView, GTK_WIDGET(gobj()));
        g_object_unref(webView);
        return;
    }
    if (!gtk_widget_get_parent(webView)) gtk_widget_set_parent(webView, GTK_WIDGET(gobj()));
}

}  // namespace vorn
