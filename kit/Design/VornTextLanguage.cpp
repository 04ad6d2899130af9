#include "kit/Design/VornTextLanguage.hpp"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

PangoLanguage* interfaceLanguage = nullptr;

GQuark keptQuark() { return g_quark_from_static_string("vorn-text-language"); }

bool showsText(GtkWidget* widget) { return GTK_IS_LABEL(widget) || GTK_IS_TEXT(widget) || GTK_IS_INSCRIPTION(widget); }

PangoLanguage* languageFor(GtkWidget* widget) {
    for (GtkWidget* holder = widget; holder; holder = gtk_widget_get_parent(holder))
        if (auto* kept = static_cast<PangoLanguage*>(g_object_get_qdata(G_OBJECT(holder), keptQuark()))) return kept;
    return interfaceLanguage;
}

// The widget's layouts follow its context: Pango lays them out again once the context has changed.
void shape(GtkWidget* widget) {
    PangoLanguage* language = languageFor(widget);
    PangoContext* context = gtk_widget_get_pango_context(widget);
    if (!language || pango_context_get_language(context) == language) return;
    pango_context_set_language(context, language);
    gtk_widget_queue_resize(widget);
}

void shapeAll(GtkWidget* root) {
    if (showsText(root)) shape(root);
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        shapeAll(child);
}

gboolean shapeWhenShown(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (showsText(widget)) shape(widget);
    return TRUE;  // the hook stays
}

// A window or popover has its text shaped as it is realized, before GTK first measures it: shaped
// only as each label maps, after that measuring, every label was measured again, and its fonts
// looked up again for the new language.
gboolean shapeBeforeMeasuring(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (GTK_IS_NATIVE(widget)) shapeAll(widget);
    return TRUE;
}

// Text widgets are shaped as they are shown, so those made later (a popover's entries) follow too.
void followShownWidgets() {
    static bool following = false;
    if (following) return;
    following = true;
    // The widget class holds the signals; it stays for the whole process.
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0,
                               ExceptionBarrier::guarded<"text-language", &shapeBeforeMeasuring>, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0,
                               ExceptionBarrier::guarded<"text-language", &shapeWhenShown>, nullptr, nullptr);
}

}  // namespace

void VornTextLanguage::follow(VornLanguage language) {
    followShownWidgets();
    interfaceLanguage = pango_language_from_string(language.locale().c_str());
    for (auto* window : Gtk::Window::list_toplevels()) shapeAll(GTK_WIDGET(window->gobj()));
}

void VornTextLanguage::keep(Gtk::Widget& holder, const std::string& languageTag) {
    followShownWidgets();
    g_object_set_qdata(G_OBJECT(holder.gobj()), keptQuark(), pango_language_from_string(languageTag.c_str()));
    shapeAll(holder.gobj());
}

}  // namespace vorn
