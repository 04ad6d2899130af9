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

}  // namespace

struct FixtureServer::Callbacks {
    static void onRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
        static_cast<FixtureServer*>(self)->respond(message, path ? path : "/");
    }
};

FixtureServer::FixtureServer(std::filesystem::path root) : root_(std::move(root)) {
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, &Callbacks::onRequest, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        const std::string why = error ? error->message : "unknown error";
        g_clear_error(&error);
        g_object_unref(server_);
        throw std::runtime_error("fixture server could not listen: " + why);
    }
    GSList* uris = soup_server_get_uris(server_);
    port_ = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

FixtureServer::~FixtureServer() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

void FixtureServer::addPage(std::string path, std::string body, std::string contentType) {
    pages_[std::move(path)] = Page{std::move(body), std::move(contentType)};
}

std::string FixtureServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void FixtureServer::respond(SoupServerMessage* msg, const std::string& path) {
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
    if (const auto page = pages_.find(path); page != pages_.end()) {
        soup_server_message_set_status(msg, 200, nullptr);
        soup_server_message_set_response(msg, page->second.contentType.c_str(), SOUP_MEMORY_COPY,
                                         page->second.body.data(), page->second.body.size());
        return;
    }
    const std::filesystem::path relative = std::filesystem::path(path).relative_path();
    for (const auto& part : relative) {
        if (part == "..") {
            soup_server_message_set_status(msg, 403, nullptr);
            return;
        }
    }
    std::ifstream in(root_ / relative, std::ios::binary);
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
