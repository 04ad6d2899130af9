// What the network guard's own test runs under the guard: one attempt to reach an address or a name, from this
// process, from a child it starts, or from the web engine's network process; it prints what became of it.
//   network-guard-probe connect ADDRESS PORT   a TCP connection to a numeric address
//   network-guard-probe resolve NAME           a name lookup
//   network-guard-probe reverse ADDRESS        the name of a numeric address
//   network-guard-probe query NAME             the resolver's own query for the name's address
//   network-guard-probe datagrams ADDRESS PORT two UDP datagrams in one call, the second to the address
//   network-guard-probe child PROBE...         the probe in a child process, which inherits the environment
//   network-guard-probe download URL           a download in the web engine's default network session

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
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

// The length of the socket address of a numeric address and port, or 0 when it is not one.
socklen_t numericAddress(const char* host, const char* port, sockaddr_storage& address) {
    address = {};
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host, &in->sin_addr) == 1) {
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
        return sizeof *in;
    }
    if (inet_pton(AF_INET6, host, &in6->sin6_addr) == 1) {
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<uint16_t>(std::atoi(port)));
        return sizeof *in6;
    }
    std::fprintf(stderr, "not a numeric address: %s\n", host);
    return 0;
}

int connectTo(const char* host, const char* port) {
    sockaddr_storage address{};
    const socklen_t length = numericAddress(host, port, address);
    if (length == 0) return 2;
    const int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int result = ::connect(socket, reinterpret_cast<sockaddr*>(&address), length);
    std::printf("connect: %s\n", result == 0 ? "connected" : std::strerror(errno));
    close(socket);
    return 0;
}

// The first datagram goes to the loopback's discard port, so that only the second decides.
int sendDatagrams(const char* host, const char* port) {
    sockaddr_storage address{}, local{};
    const socklen_t length = numericAddress(host, port, address);
    const socklen_t localLength = numericAddress(address.ss_family == AF_INET ? "127.0.0.1" : "::1", "9", local);
    if (length == 0) return 2;
    const int socket = ::socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    char byte = 0;
    iovec data{&byte, 1};
    mmsghdr messages[2]{};
    for (auto& message : messages) {
        message.msg_hdr.msg_iov = &data;
        message.msg_hdr.msg_iovlen = 1;
    }
    messages[0].msg_hdr.msg_name = &local;
    messages[0].msg_hdr.msg_namelen = localLength;
    messages[1].msg_hdr.msg_name = &address;
    messages[1].msg_hdr.msg_namelen = length;
    const int result = ::sendmmsg(socket, messages, 2, 0);
    std::printf("datagrams: %s\n", result == 2 ? "sent" : std::strerror(errno));
    close(socket);
    return 0;
}

int reverse(const char* host) {
    sockaddr_storage address{};
    const socklen_t length = numericAddress(host, "0", address);
    if (length == 0) return 2;
    char name[NI_MAXHOST];
    const int result =
        getnameinfo(reinterpret_cast<sockaddr*>(&address), length, name, sizeof name, nullptr, 0, NI_NAMEREQD);
    std::printf("reverse: %s\n", result == 0 ? "named" : gai_strerror(result));
    return 0;
}

int query(const char* name) {
    unsigned char answer[NS_PACKETSZ];
    const int result = res_query(name, ns_c_in, ns_t_a, answer, sizeof answer);
    std::printf("query: %s\n", result >= 0 ? "answered" : hstrerror(h_errno));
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
    if (mode == "reverse" && argc == 3) return reverse(argv[2]);
    if (mode == "query" && argc == 3) return query(argv[2]);
    if (mode == "datagrams" && argc == 4) return sendDatagrams(argv[2], argv[3]);
    if (mode == "child" && argc > 2) return inChild(argv + 2);
    if (mode == "download" && argc == 3) return download(argv[2]);
    std::fprintf(
        stderr,
        "usage: %s connect ADDRESS PORT | resolve NAME | reverse ADDRESS | query NAME | datagrams ADDRESS PORT | "
        "child PROBE... | download URL\n",
        argv[0]);
    return 2;
}
