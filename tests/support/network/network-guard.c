// Preloaded into every test program and what it starts (the web engine's processes included, which inherit the
// environment): refuses a connection beyond loopback and a name lookup a resolver would be asked for, as a private
// network with only loopback up would, and writes a line naming the address or name to standard error. The suites
// fail a test whose output holds that line, so a test that would reach out fails with or without the private
// network. Allowed: sockets in the file system, loopback addresses, "localhost", numeric addresses (they ask no
// resolver; their connection is judged) and names no resolver can be asked for (a label over 63 bytes).
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void report(const char* what, const char* target) {
    char program[256] = "?";
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) program[length] = '\0';
    char line[768];
    const int size = snprintf(line, sizeof line, "vorn-network-guard: refused %s %s (process %d, %s)\n", what, target,
                              (int)getpid(), program);
    // One write, so lines of processes sharing the output do not interleave.
    const ssize_t written = write(STDERR_FILENO, line, size < (int)sizeof line ? (size_t)size : sizeof line - 1);
    (void)written;
}

static int isLocal(const struct sockaddr* address, socklen_t length) {
    if (!address || length < sizeof(sa_family_t)) return 1;
    if (address->sa_family == AF_INET && length >= sizeof(struct sockaddr_in)) {
        const in_addr_t host = ntohl(((const struct sockaddr_in*)address)->sin_addr.s_addr);
        // 0.0.0.0 reaches this machine too.
        return (host >> 24) == 127 || host == INADDR_ANY;
    }
    if (address->sa_family == AF_INET6 && length >= sizeof(struct sockaddr_in6)) {
        const struct in6_addr* host = &((const struct sockaddr_in6*)address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(host) || IN6_IS_ADDR_UNSPECIFIED(host)) return 1;
        return IN6_IS_ADDR_V4MAPPED(host) && host->s6_addr[12] == 127;
    }
    // Sockets in the file system, netlink and the like stay on this machine.
    return address->sa_family != AF_INET && address->sa_family != AF_INET6;
}

static void describe(const struct sockaddr* address, char* text, size_t size) {
    char host[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    if (address->sa_family == AF_INET) {
        const struct sockaddr_in* in = (const struct sockaddr_in*)address;
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
        port = ntohs(in->sin_port);
        snprintf(text, size, "%s:%u", host, port);
    } else {
        const struct sockaddr_in6* in = (const struct sockaddr_in6*)address;
        inet_ntop(AF_INET6, &in->sin6_addr, host, sizeof host);
        port = ntohs(in->sin6_port);
        snprintf(text, size, "[%s]:%u", host, port);
    }
}

static int refusedAddress(const char* what, const struct sockaddr* address, socklen_t length) {
    if (isLocal(address, length)) return 0;
    char text[INET6_ADDRSTRLEN + 16];
    describe(address, text, sizeof text);
    report(what, text);
    errno = ENETUNREACH;
    return 1;
}

static int isNumeric(const char* name) {
    unsigned char address[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, name, address) == 1 || inet_pton(AF_INET6, name, address) == 1;
}

static int unaskable(const char* name) {
    size_t label = 0;
    for (const char* at = name; *at; ++at) {
        label = *at == '.' ? 0 : label + 1;
        if (label > 63) return 1;
    }
    return strlen(name) > 253;
}

static int refusedName(const char* name) {
    if (!name || isNumeric(name) || unaskable(name) || strcasecmp(name, "localhost") == 0 ||
        strcasecmp(name, "localhost.") == 0)
        return 0;
    report("the lookup of", name);
    return 1;
}

int connect(int socket, const struct sockaddr* address, socklen_t length) {
    if (refusedAddress("a connection to", address, length)) return -1;
    return REAL(connect)(socket, address, length);
}

ssize_t sendto(int socket, const void* data, size_t size, int flags, const struct sockaddr* address, socklen_t length) {
    if (address && refusedAddress("a datagram to", address, length)) return -1;
    return REAL(sendto)(socket, data, size, flags, address, length);
}

ssize_t sendmsg(int socket, const struct msghdr* message, int flags) {
    if (message && message->msg_name && refusedAddress("a datagram to", message->msg_name, message->msg_namelen))
        return -1;
    return REAL(sendmsg)(socket, message, flags);
}

int getaddrinfo(const char* name, const char* service, const struct addrinfo* hints, struct addrinfo** result) {
    // Offline, the lookup fails the same way.
    if (refusedName(name)) return EAI_AGAIN;
    return REAL(getaddrinfo)(name, service, hints, result);
}

struct hostent* gethostbyname(const char* name) {
    if (refusedName(name)) {
        h_errno = TRY_AGAIN;
        return NULL;
    }
    return REAL(gethostbyname)(name);
}

int gethostbyname_r(const char* name, struct hostent* entry, char* buffer, size_t size, struct hostent** result,
                    int* error) {
    if (refusedName(name)) {
        *result = NULL;
        *error = TRY_AGAIN;
        return EAGAIN;
    }
    return REAL(gethostbyname_r)(name, entry, buffer, size, result, error);
}

int gethostbyname2_r(const char* name, int family, struct hostent* entry, char* buffer, size_t size,
                     struct hostent** result, int* error) {
    if (refusedName(name)) {
        *result = NULL;
        *error = TRY_AGAIN;
        return EAGAIN;
    }
    return REAL(gethostbyname2_r)(name, family, entry, buffer, size, result, error);
}
