/*
 * Answers each request from the first of three sources that knows its path: the redirects, the
 * added pages, then the files under root_. The tables are looked up anew per request, so a test
 * may change them while the server runs. A request for a held-back path is paused and queued
 * instead, and releaseHeldBack() later sends it through the same respond(). A refusing server has
 * its port from construction on, but takes connections only after open().
 */
#include "support/webkit/FixtureServer.hpp"

#include <libsoup/soup.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorn::test {
namespace {

std::string contentTypeFor(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".wav") return "audio/wav";
    return "application/octet-stream";
}

// Takes over the error: its text is copied before it is freed, and callers need no cleanup of it
// because this always throws.
[[noreturn]] void fail(const std::string& what, GError* error) {
    const std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("fixture server " + what + ": " + why);
}

// A TCP socket bound to a free loopback port without listening: connections to the port are refused.
GSocket* heldLoopbackPort() {
    GError* error = nullptr;
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
    if (!socket) fail("could not hold a port", error);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system pick a free port; the constructor reads the chosen one back from the
    // socket.
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    g_object_unref(loopback);
    const bool bound = g_socket_bind(socket, address, FALSE, &error);
    g_object_unref(address);
    if (!bound) {
        // Nothing else owns the socket yet, so it is released before fail() throws.
        g_object_unref(socket);
        fail("could not hold a port", error);
    }
    return socket;
}

}  // namespace

struct FixtureServer::Callbacks {
    static void onRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
        auto* self = static_cast<FixtureServer*>(data);
        const std::string requested = path ? path : "/";
        if (self->heldBackPaths_.contains(requested)) {
            soup_server_message_pause(message);
            // The paused message has to outlive this callback, so the queue takes a reference,
            // which releaseHeldBack() or the destructor gives back.
            self->heldBack_.emplace_back(SOUP_SERVER_MESSAGE(g_object_ref(message)), requested);
            return;
        }
        self->respond(message, requested);
    }
};

FixtureServer::FixtureServer(Start start, std::filesystem::path root) : root_(std::move(root)) {
    // Comes before the server is created, so a throw here leaves no server behind.
    if (start == Start::refusing) heldSocket_ = heldLoopbackPort();
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, &Callbacks::onRequest, this, nullptr);
    if (heldSocket_) {
        GSocketAddress* local = g_socket_get_local_address(heldSocket_, nullptr);
        port_ = local ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local)) : 0;
        g_clear_object(&local);
        return;
    }
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        // The destructor does not run when a constructor throws, so the server is released by
        // hand.
        g_object_unref(server_);
        fail("could not listen", error);
    }
    // The server was asked for port 0, so the real port is known only from the addresses it
    // listens on. The caller owns both the list and its entries.
    GSList* uris = soup_server_get_uris(server_);
    port_ = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

FixtureServer::~FixtureServer() {
    soup_server_disconnect(server_);
    for (auto& [message, path] : heldBack_) g_object_unref(message);
    g_object_unref(server_);
    g_clear_object(&heldSocket_);
}

void FixtureServer::open() {
    // An answering server never has a held socket, and an opened one has given it up, so a
    // repeated call does nothing.
    if (!heldSocket_) return;
    GError* error = nullptr;
    // The socket must already be listening when libsoup takes it on, hence this order.
    if (!g_socket_listen(heldSocket_, &error) ||
        !soup_server_listen_socket(server_, heldSocket_, SoupServerListenOptions(0), &error))
        fail("could not open its port", error);
    g_clear_object(&heldSocket_);
}

void FixtureServer::holdBack(std::string path) { heldBackPaths_.insert(std::move(path)); }

void FixtureServer::releaseHeldBack() {
    heldBackPaths_.clear();
    // The queue is emptied before the first answer, so heldBackCount() is 0 from here on. Answers
    // use the tables as they stand now: a page added while its request waited is served.
    for (auto& [message, path] : std::exchange(heldBack_, {})) {
        respond(message, path);
        // Unpausing lets the response go out, so it must be filled in first.
        soup_server_message_unpause(message);
        g_object_unref(message);
    }
}

void FixtureServer::addPage(std::string path, std::string body, std::string contentType) {
    pages_[std::move(path)] = Page{std::move(body), std::move(contentType)};
}

void FixtureServer::addRedirect(std::string path, std::string location) {
    redirects_[std::move(path)] = std::move(location);
}

std::string FixtureServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void FixtureServer::respond(SoupServerMessage* msg, const std::string& path) {
    // Set before the source is chosen, so redirects and errors carry it too. Without it the client
    // could reuse an old answer after addPage() replaced the body.
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
    if (const auto redirect = redirects_.find(path); redirect != redirects_.end()) {
        soup_server_message_set_redirect(msg, 302, redirect->second.c_str());
        return;
    }
    if (const auto page = pages_.find(path); page != pages_.end()) {
        soup_server_message_set_status(msg, 200, nullptr);
        // The bytes are copied because the page may be replaced before they are sent.
        soup_server_message_set_response(msg, page->second.contentType.c_str(), SOUP_MEMORY_COPY,
                                         page->second.body.data(), page->second.body.size());
        return;
    }
    // The leading slash has to go, since joining an absolute path to root_ would discard root_:
    // "/a/b.html" becomes "a/b.html".
    const std::filesystem::path relative = std::filesystem::path(path).relative_path();
    for (const auto& part : relative) {
        if (part == "..") {
            soup_server_message_set_status(msg, 403, nullptr);
            return;
        }
    }
    std::ifstream in(root_ / relative, std::ios::binary);
    // The path "/" leaves an empty relative path, which would name the root directory itself, so
    // it is answered with 404 unless a page or redirect was added for it.
    if (relative.empty() || !in) {
        soup_server_message_set_status(msg, 404, nullptr);
        return;
    }
    std::ostringstream body;
    body << in.rdbuf();
    const std::string data = body.str();
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, contentTypeFor(relative).c_str(), SOUP_MEMORY_COPY, data.data(), data.size());
}

}  // namespace vorn::test
