// Starts the application, with one more library bound at first use where VORN_LAUNCH_LAZY_FUNCTION names a
// function of it: one the loader cannot find, finds but cannot load, or loads but finds without the function
// (tests/fixtures/lazy). With the second argument "worker" or "main", that thread calls the function once the window
// has mapped, or with the fourth argument "curl", libcurl's one-time set-up (CurlSupport::ensureGlobalInit),
// which the main thread calls too once the web engine starts. Each message dialog the program shows is read
// once it has drawn: the texts of its labels are printed, one a line, then each label laid out on more than
// one line as "laid out: " and its lines between " | "; its picture is written to the PNG file the first
// argument names (if any), and it is closed, as a person would close it, or with the third argument
// "terminate", left up while the program is sent SIGTERM, as at the session's end.
#include <adwaita.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/App/VornKavoMain.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/CurlSupport.hpp"

#ifdef VORN_LAUNCH_LAZY_FUNCTION
extern "C" int VORN_LAUNCH_LAZY_FUNCTION();
#endif

namespace {

#ifdef VORN_LAUNCH_LAZY_FUNCTION
// The program links the library's trampolines only when it refers to one of them.
[[gnu::used]] int (*const lazilyBoundFunction)() = &VORN_LAUNCH_LAZY_FUNCTION;
#endif

const char* screenshotFile = nullptr;
std::string caller;
bool terminate = false;
bool callsCurl = false;

void printLabels(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) std::printf("%s\n", gtk_label_get_text(GTK_LABEL(widget)));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        printLabels(child);
}

void printLaidOutLabels(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) {
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
        if (pango_layout_get_line_count(layout) > 1) {
            const std::string text = pango_layout_get_text(layout);
            std::string lines;
            for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
                const auto* laidOut = static_cast<PangoLayoutLine*>(line->data);
                std::string piece = text.substr(laidOut->start_index, laidOut->length);
                if (!piece.empty() && piece.back() == '\n') piece.pop_back();
                lines += (lines.empty() ? "" : " | ") + piece;
            }
            std::printf("laid out: %s\n", lines.c_str());
        }
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        printLaidOutLabels(child);
}

// False while the window has drawn nothing yet.
bool writeScreenshot(GtkWidget* window) {
    GdkPaintable* paintable = gtk_widget_paintable_new(window);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    const int width = gtk_widget_get_width(window), height = gtk_widget_get_height(window);
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GskRenderer* renderer = gsk_cairo_renderer_new();
    if (node && gsk_renderer_realize(renderer, gtk_native_get_surface(GTK_NATIVE(window)), nullptr)) {
        const graphene_rect_t viewport =
            GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
        gdk_texture_save_to_png(texture, screenshotFile);
        g_object_unref(texture);
        gsk_renderer_unrealize(renderer);
    }
    g_object_unref(renderer);
    if (node) gsk_render_node_unref(node);
    g_object_unref(paintable);
    return node != nullptr;
}

// Two frames after it maps, the window shows what it was given; over a window still being shown it may take
// a frame or two more to draw it.
gboolean afterFrame(GtkWidget* window, GdkFrameClock*, gpointer frames) {
    if (++*static_cast<int*>(frames) < 2) return G_SOURCE_CONTINUE;
    if (screenshotFile && !writeScreenshot(window)) return G_SOURCE_CONTINUE;
    delete static_cast<int*>(frames);
    printLabels(window);
    printLaidOutLabels(window);
    std::fflush(stdout);
    if (terminate)
        kill(getpid(), SIGTERM);
    else
        gtk_window_close(GTK_WINDOW(window));
    return G_SOURCE_REMOVE;
}

void mapped(GtkWidget* window, gpointer) { gtk_widget_add_tick_callback(window, afterFrame, new int(0), nullptr); }

void callLazyFunction() {
#ifdef VORN_LAUNCH_LAZY_FUNCTION
    if (!callsCurl) {
        std::printf("answered %d\n", VORN_LAUNCH_LAZY_FUNCTION());
        return;
    }
#endif
    std::printf("libcurl set up: %d\n", vorn::CurlSupport::ensureGlobalInit());
}

void applicationWindowMapped(GtkWidget*, gpointer) {
    if (caller == "main") callLazyFunction();
    if (caller == "worker" && !vorn::BackgroundWork::start(callLazyFunction)) std::printf("no worker\n");
}

void windowsChanged(GListModel* windows, guint position, guint, guint added, gpointer) {
    for (guint i = position; i < position + added; ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
        if (ADW_IS_MESSAGE_DIALOG(window)) g_signal_connect(window, "map", G_CALLBACK(mapped), nullptr);
        if (GTK_IS_APPLICATION_WINDOW(window))
            g_signal_connect(window, "map", G_CALLBACK(applicationWindowMapped), nullptr);
        g_object_unref(window);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) screenshotFile = argv[1];
    if (argc > 2) caller = argv[2];
    terminate = argc > 3 && std::string(argv[3]) == "terminate";
    callsCurl = argc > 4 && std::string(argv[4]) == "curl";
    g_signal_connect(gtk_window_get_toplevels(), "items-changed", G_CALLBACK(windowsChanged), nullptr);
    char* arguments[] = {argv[0], nullptr};
    return vorn::VornKavoMain::main(1, arguments);
}
