/*
 * Keeps a widget's tooltip text on the widget itself as quark data and hands it to GTK only when a
 * tooltip is asked for.
 */
#include "kit/Design/VornTooltip.hpp"

#include <gtk/gtk.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

GQuark textQuark() { return g_quark_from_static_string("vorn-tooltip-text"); }

const char* storedText(GtkWidget* widget) {
    return static_cast<const char*>(g_object_get_qdata(G_OBJECT(widget), textQuark()));
}

gboolean answerQuery(GtkWidget* widget, int, int, gboolean, GtkTooltip* tooltip, gpointer) {
    const char* text = storedText(widget);
    // An empty stored text answers like none: FALSE tells GTK to show no tooltip.
    if (!text || !*text) return FALSE;
    gtk_tooltip_set_text(tooltip, text);
    return TRUE;
}

}  // namespace

void VornTooltip::set(Gtk::Widget& widget, const Glib::ustring& text) {
    GtkWidget* gtkWidget = widget.gobj();
    const char* before = storedText(gtkWidget);
    if (before && text == before) return;
    // The first call connects the handler. Later calls find a stored text, even an empty one, so
    // it is not connected twice.
    if (!before)
        g_signal_connect(gtkWidget, "query-tooltip", G_CALLBACK((ExceptionBarrier::guarded<"tooltip", &answerQuery>)),
                         nullptr);
    // The widget owns this copy: g_free runs when the text is replaced or the widget goes, so
    // before must not be read past here.
    g_object_set_qdata_full(G_OBJECT(gtkWidget), textQuark(), g_strdup(text.c_str()), g_free);
    gtk_widget_set_has_tooltip(gtkWidget, !text.empty());
    if (text.empty())
        gtk_accessible_reset_property(GTK_ACCESSIBLE(gtkWidget), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    else
        gtk_accessible_update_property(GTK_ACCESSIBLE(gtkWidget), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, text.c_str(),
                                       -1);
    // Only a tooltip under the pointer can be open; it is asked again to show the new text.
    if ((gtk_widget_get_state_flags(gtkWidget) & GTK_STATE_FLAG_PRELIGHT) != 0)
        gtk_widget_trigger_tooltip_query(gtkWidget);
}

Glib::ustring VornTooltip::text(const Gtk::Widget& widget) {
    auto* gtkWidget = const_cast<GtkWidget*>(widget.gobj());
    if (const char* text = storedText(gtkWidget)) return text;
    return widget.get_tooltip_text();
}

}  // namespace vorn
