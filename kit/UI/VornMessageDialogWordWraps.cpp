#include "kit/UI/VornMessageDialogWordWraps.hpp"

#include <adwaita.h>
#include <gtkmm/label.h>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

constexpr const char* markedKey = "vorn-dialog-words-marked";

// A window joins the toplevels while it is being made, before it is known as a dialog and before a dialog's labels
// are; realizing it comes after, and before its first layout.
void markLabels(GtkWidget* dialog, gpointer) {
    if (!ADW_IS_MESSAGE_DIALOG(dialog) || g_object_get_data(G_OBJECT(dialog), markedKey)) return;
    g_object_set_data(G_OBJECT(dialog), markedKey, GINT_TO_POINTER(1));
    for (const char* name : {"heading_label", "body_label"}) {
        auto* label = Glib::wrap(GTK_LABEL(gtk_widget_get_template_child(dialog, ADW_TYPE_MESSAGE_DIALOG, name)));
        vornWrapAtWords(*label, label->get_wrap_mode());
    }
}

void toplevelsChanged(GListModel* toplevels, guint position, guint, guint added, gpointer) {
    for (guint index = position; index < position + added; ++index) {
        auto* window = static_cast<GObject*>(g_list_model_get_item(toplevels, index));
        g_signal_connect(window, "realize", G_CALLBACK((ExceptionBarrier::guarded<"dialog-words", &markLabels>)),
                         nullptr);
        g_object_unref(window);
    }
}

}  // namespace

VornMessageDialogWordWraps::VornMessageDialogWordWraps() : toplevels_(gtk_window_get_toplevels()) {
    added_ = g_signal_connect(toplevels_, "items-changed",
                              G_CALLBACK((ExceptionBarrier::guarded<"dialog-words", &toplevelsChanged>)), nullptr);
}

VornMessageDialogWordWraps::~VornMessageDialogWordWraps() { g_signal_handler_disconnect(toplevels_, added_); }

}  // namespace vorn
