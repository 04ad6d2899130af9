// The baseline of the time-to-content benchmark: a bare GTK 4 window holding one WebKitGTK view that
// loads the address it is given, with the engine's defaults. None of the application's code.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

static void activate(GtkApplication* application, gpointer address) {
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_default_size(GTK_WINDOW(window), 1296, 770);
    GtkWidget* view = webkit_web_view_new();
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
    gtk_window_present(GTK_WINDOW(window));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        g_printerr("usage: %s <page address>\n", argv[0]);
        return 2;
    }
    GtkApplication* application =
        gtk_application_new("com.quillmere.vornkavo.bench.barewebkit", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), argv[1]);
    char* arguments[] = {argv[0], NULL};
    const int status = g_application_run(G_APPLICATION(application), 1, arguments);
    g_object_unref(application);
    return status;
}
