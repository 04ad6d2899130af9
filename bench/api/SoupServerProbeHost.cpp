// libsoup's own server, bare, answering every request it accepts with the Control API's small JSON,
// for control-api-hostile.py to set beside the Control API's listener. Prints "port=<n>" and serves
// until SIGTERM; none of the application's code.
#include <libsoup/soup.h>

#include <cstdio>

int main() {
    auto* server = static_cast<SoupServer*>(g_object_new(SOUP_TYPE_SERVER, nullptr));
    soup_server_add_handler(
        server, nullptr,
        [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
            static const char body[] = R"({"ok":true})";
            soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
            soup_server_message_set_response(message, "application/json", SOUP_MEMORY_STATIC, body, sizeof body - 1);
        },
        nullptr, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::fprintf(stderr, "listen: %s\n", error->message);
        return 1;
    }
    GSList* uris = soup_server_get_uris(server);
    std::printf("port=%d\n", g_uri_get_port(static_cast<GUri*>(uris->data)));
    std::fflush(stdout);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    // Serves until the default action of SIGTERM ends the process.
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
