// The web engine alone, for pool-memory.py to set beside the pool: one plain view per page address, each
// with a network session of its own (so a web process of its own, as in the pool) and, like an unplaced
// view of the pool, sized but in no window. None of the application's code. Prints "ready" once every
// page loaded, then waits for "quit" or the end of standard input.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// What the pool gives a view that is not on screen.
constexpr int viewWidth = 1120;
constexpr int viewHeight = 760;

void countFinished(WebKitWebView*, WebKitLoadEvent event, gpointer loaded) {
    if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<std::size_t*>(loaded);
}

gboolean readCommand(GIOChannel* channel, GIOCondition, gpointer quit) {
    gchar* line = nullptr;
    const bool read = g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL;
    const std::string command = line ? g_strstrip(line) : "";
    g_free(line);
    if (read && command != "quit") return G_SOURCE_CONTINUE;
    *static_cast<bool*>(quit) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <work folder> <page url>...\n", argv[0]);
        return 2;
    }
    if (!gtk_init_check()) return 1;
    const std::string work = argv[1];

    std::size_t loaded = 0;
    std::vector<WebKitWebView*> views;
    for (int i = 2; i < argc; ++i) {
        const std::string folder = work + "/" + std::to_string(i);
        auto* session = webkit_network_session_new((folder + "/data").c_str(), (folder + "/cache").c_str());
        auto* view =
            WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr)));
        g_object_unref(session);
        GtkAllocation allocation{0, 0, viewWidth, viewHeight};
        gtk_widget_size_allocate(GTK_WIDGET(view), &allocation, -1);
        g_signal_connect(view, "load-changed", G_CALLBACK(countFinished), &loaded);
        webkit_web_view_load_uri(view, argv[i]);
        views.push_back(view);
    }
    while (loaded < views.size()) g_main_context_iteration(nullptr, TRUE);
    std::cout << "ready" << std::endl;

    bool quit = false;
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), readCommand, &quit);
    while (!quit) g_main_context_iteration(nullptr, TRUE);
    g_io_channel_unref(input);
    for (auto* view : views) g_object_unref(view);
    return 0;
}
