/*
 * Switches off the tooltips of every ancestor of an open popover and restores them when the last
 * popover below that ancestor closes. Hooks on the map and unmap signals lead to followPopover,
 * which lets quietHolders store the list of ancestors on an opening popover and clears that list
 * on closing, which runs releaseHolders. Each ancestor carries a Quieting with its count and its
 * wish, kept current by followWish.
 */
#include "kit/Design/VornPopoverTooltips.hpp"

#include <gtk/gtk.h>

#include <vector>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

// A widget that holds open popovers keeps its tooltip off. Whether it wants one is followed
// meanwhile (a new tooltip text turns it on), and given back when the last popover closes.
struct Quieting {
    int openPopovers = 0;
    bool wantsTooltip = false;
    // Set while setHasTooltip changes the property, so that followWish does not take that change
    // for the widget's own wish.
    bool changingItself = false;
};

GQuark quietingQuark() { return g_quark_from_static_string("vorn-tooltip-quieting"); }
GQuark holdersQuark() { return g_quark_from_static_string("vorn-popover-holders"); }

void setHasTooltip(GtkWidget* widget, Quieting& quieting, bool hasTooltip) {
    quieting.changingItself = true;
    gtk_widget_set_has_tooltip(widget, hasTooltip);
    quieting.changingItself = false;
}

void followWish(GObject* object, GParamSpec*, gpointer data) {
    auto& quieting = *static_cast<Quieting*>(data);
    if (quieting.changingItself || quieting.openPopovers == 0) return;
    auto* widget = GTK_WIDGET(object);
    quieting.wantsTooltip = gtk_widget_get_has_tooltip(widget);
    if (quieting.wantsTooltip) setHasTooltip(widget, quieting, false);
}

Quieting& quietingOf(GtkWidget* widget) {
    if (auto* quieting = static_cast<Quieting*>(g_object_get_qdata(G_OBJECT(widget), quietingQuark())))
        return *quieting;
    auto* quieting = new Quieting;
    // The widget owns its Quieting and deletes it with its own data, so it is created, and the
    // signal connected, once per widget.
    g_object_set_qdata_full(G_OBJECT(widget), quietingQuark(), quieting,
                            [](gpointer data) { delete static_cast<Quieting*>(data); });
    g_signal_connect(widget, "notify::has-tooltip", G_CALLBACK((ExceptionBarrier::guarded<"tooltip", &followWish>)),
                     quieting);
    return *quieting;
}

void releaseHolders(gpointer data) {
    auto* holders = static_cast<std::vector<GtkWidget*>*>(data);
    for (auto* holder : *holders) {
        auto& quieting = quietingOf(holder);
        // With two popovers open below one window the count goes from 2 to 1 without effect, and
        // only the step to 0 restores the tooltip.
        if (--quieting.openPopovers == 0 && quieting.wantsTooltip) setHasTooltip(holder, quieting, true);
        g_object_unref(holder);
    }
    delete holders;
}

void quietHolders(GtkWidget* popover) {
    // A popover that already has its list is not counted twice.
    if (g_object_get_qdata(G_OBJECT(popover), holdersQuark())) return;
    auto* holders = new std::vector<GtkWidget*>;
    for (GtkWidget* holder = gtk_widget_get_parent(popover); holder; holder = gtk_widget_get_parent(holder)) {
        auto& quieting = quietingOf(holder);
        if (quieting.openPopovers++ == 0) {
            quieting.wantsTooltip = gtk_widget_get_has_tooltip(holder);
            if (quieting.wantsTooltip) setHasTooltip(holder, quieting, false);
        }
        // The reference keeps the holder alive until releaseHolders, and the stored list keeps the
        // counts balanced even if the popover gets another parent meanwhile.
        holders->push_back(GTK_WIDGET(g_object_ref(holder)));
    }
    // A popover finalized without an unmap releases its holders too, through this destroy
    // function.
    g_object_set_qdata_full(G_OBJECT(popover), holdersQuark(), holders, releaseHolders);
    // A tooltip shown before the popover opened goes now: it is asked again where the pointer is.
    if (!holders->empty()) gtk_widget_trigger_tooltip_query(holders->front());
}

gboolean followPopover(GSignalInvocationHint*, guint, const GValue* values, gpointer opening) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_POPOVER(widget)) return TRUE;
    if (opening)
        quietHolders(widget);
    else
        g_object_set_qdata(G_OBJECT(widget), holdersQuark(), nullptr);
    return TRUE;  // the hook stays
}

}  // namespace

void VornPopoverTooltips::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The widget class holds the signals; it stays for the whole process.
    g_type_class_ref(GTK_TYPE_WIDGET);
    constexpr auto hook = ExceptionBarrier::guarded<"tooltip", &followPopover>;
    // The hook's data tells the two signals apart: 1 for map, null for unmap.
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, hook, GINT_TO_POINTER(1), nullptr);
    g_signal_add_emission_hook(g_signal_lookup("unmap", GTK_TYPE_WIDGET), 0, hook, nullptr, nullptr);
}

}  // namespace vorn
