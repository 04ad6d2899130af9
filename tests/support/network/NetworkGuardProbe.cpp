// What the network guard's own test runs under the guard: one attempt to reach an address or a name, from this
// process, from a child it starts, or from the web engine's network process; it prints what became of it.
//   network-guard-probe connect ADDRESS PORT   a TCP connection to a numeric address
//   network-guard-probe resolve NAME           a name lookup
//   network-guard-probe child PROBE...         the probe in a child process, which inherits the environment
//   network-guard-probe download URL           a download in the web engine's default network session

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <webkit/webkit.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int connectTo(const char* host, const char* port) {
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host, &in->sin_addr) == 1) {
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
        length = sizeof *in;
    } else if (inet_pton(AF_INET6, host, &in6->sin6_addr) == 1) {
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<uint16_t>(std::atoi(port)));
        length = sizeof *in6;
    } else {
        std::fprintf(stderr, "not a numeric address: %s\n", host);
        return 2;
    }
    const int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int result = ::connect(socket, reinterpret_cast<sockaddr*>(&address), length);
    std::printf("connect: %s\n", result == 0 ? "connected" : std::strerror(errno));
    close(socket);
    return 0;
}

int resolve(const char* name) {
    addrinfo* found = nullptr;
    const int result = getaddrinfo(name, nullptr, nullptr, &found);
    std::printf("resolve: %s\n", result == 0 ? "resolved" : gai_strerror(result));
    if (found) freeaddrinfo(found);
    return 0;
}

int inChild(char** probe) {
    const pid_t child = fork();
    if (child == 0) {
        execv("/proc/self/exe", probe - 1);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The download ends either way; what the network process was refused it reports itself.
int download(const char* url) {
    auto* loop = g_main_loop_new(nullptr, FALSE);
    auto* started = webkit_network_session_download_uri(webkit_network_session_get_default(), url);
    g_signal_connect(started, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer) {
                         std::printf("download: %s\n", error->message);
                     }),
                     nullptr);
    g_signal_connect(
        started, "finished",
        G_CALLBACK(+[](WebKitDownload*, gpointer quit) { g_main_loop_quit(static_cast<GMainLoop*>(quit)); }), loop);
    g_signal_connect(started, "decide-destination", G_CALLBACK(+[](WebKitDownload* download, char*, gpointer) {
                         webkit_download_cancel(download);
                         return TRUE;
                     }),
                     nullptr);
    g_main_loop_run(loop);
    g_object_unref(started);
    g_main_loop_unref(loop);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "connect" && argc == 4) return connectTo(argv[2], argv[3]);
    if (mode == "resolve" && argc == 3) return resolve(argv[2]);
    if (mode == "child" && argc > 2) return inChild(argv + 2);
    if (mode == "download" && argc == 3) return download(argv[2]);
    std::fprintf(stderr, "usage: %s connect ADDRESS PORT | resolve NAME | child PROBE... | download URL\n", argv[0]);
    return 2;
}
