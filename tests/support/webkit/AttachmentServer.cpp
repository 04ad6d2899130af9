/*
 * Serves downloads over a local libsoup server, either whole or stopped halfway. For the two held
 * paths the handler sends a first part and stores the message with its missing rest; the test
 * later completes these messages or cuts their connections, and both ways empty the list. The
 * server has no thread of its own, so requests progress only while its GLib main context is
 * iterated.
 */
#include "support/webkit/AttachmentServer.hpp"

namespace vorn::test {

AttachmentServer::AttachmentServer() : server_(soup_server_new(nullptr, nullptr)) {
    soup_server_add_handler(server_, nullptr, &AttachmentServer::handle, this, nullptr);
    // Port zero lets the system choose; the actual port is read back from the server's first URI.
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

AttachmentServer::~AttachmentServer() {
    // Messages neither finished nor broken still carry the reference taken in handle().
    for (auto& held : held_) g_object_unref(held.message);
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

std::string AttachmentServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void AttachmentServer::finishHeld() {
    for (auto& held : held_) {
        auto* body = soup_server_message_get_response_body(held.message);
        soup_message_body_append(body, SOUP_MEMORY_COPY, held.rest.data(), held.rest.size());
        soup_message_body_complete(body);
        // Resumes writing once the body is complete, so the appended rest goes out.
        soup_server_message_unpause(held.message);
        g_object_unref(held.message);
    }
    held_.clear();
}

void AttachmentServer::breakHeld() {
    for (auto& held : held_) {
        // Taking the connection away from the server allows closing it in the middle of the body,
        // so the client sees the transfer fail.
        GIOStream* connection = soup_server_message_steal_connection(held.message);
        g_io_stream_close(connection, nullptr, nullptr);
        g_object_unref(connection);
        g_object_unref(held.message);
    }
    held_.clear();
}

const std::string& AttachmentServer::firstPart() {
    static const std::string part(4096, 'x');
    return part;
}

void AttachmentServer::handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
    auto* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Content-Disposition", "attachment; filename=\"report.txt\"");
    soup_server_message_set_status(message, 200, nullptr);
    const bool sized = g_strcmp0(path, "/held-sized") == 0;
    // Other paths get the 7 bytes of "payload" at once and are not held.
    if (!sized && g_strcmp0(path, "/held") != 0) {
        soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_STATIC, "payload", 7);
        return;
    }
    if (sized) {
        // Announces 2 * 4096 = 8192 bytes: the first part of 4096 and the equally long run of 'y'
        // kept as the rest. The two sizes must stay in step.
        soup_message_headers_set_content_length(headers, static_cast<goffset>(2 * firstPart().size()));
    } else {
        // Chunked encoding announces no total, so the rest can have any length.
        soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    }
    soup_message_headers_replace(headers, "Content-Type", "application/octet-stream");
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    // Enough bytes that the engine passes the response on before the rest arrives.
    soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY, firstPart().data(),
                             firstPart().size());
    // The extra reference keeps the message alive until finishHeld(), breakHeld() or the
    // destructor drops it.
    static_cast<AttachmentServer*>(self)->held_.push_back(
        {SOUP_SERVER_MESSAGE(g_object_ref(message)), sized ? std::string(firstPart().size(), 'y') : " and the rest"});
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    auto ended = +[](SoupServerMessage*, gpointer server) { ++static_cast<AttachmentServer*>(server)->ended_; };
    g_signal_connect(message, "finished", G_CALLBACK(ended), self);
    g_signal_connect(message, "disconnected", G_CALLBACK(ended), self);
}

}  // namespace vorn::test
