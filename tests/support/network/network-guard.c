// Preloaded into every test program and what it starts (the web engine's processes included, which inherit the
// environment): refuses a connection or datagram beyond loopback and a lookup a resolver would be asked for (names,
// reverse lookups of addresses and the resolver's own queries), as a private network with only loopback up would,
// and writes a line naming the address or name to standard error. The suites fail a test whose output holds that
// line, so a test that would reach out fails with or without the private network. Allowed: sockets in the file
// system, loopback addresses, "localhost", numeric addresses (they ask no resolver; their connection is judged) and
// names no resolver can be asked for (a label over 63 bytes). It sees only calls through the C library's exported
// functions: io_uring, raw system calls and statically linked programs pass it unseen.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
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

int sendmmsg(int socket, struct mmsghdr* messages, unsigned int count, int flags) {
    for (unsigned int index = 0; messages && index < count; ++index) {
        const struct msghdr* message = &messages[index].msg_hdr;
        if (message->msg_name && refusedAddress("a datagram to", message->msg_name, message->msg_namelen)) return -1;
    }
    return REAL(sendmmsg)(socket, messages, count, flags);
}

int getnameinfo(const struct sockaddr* address, socklen_t length, char* host, socklen_t hostSize, char* service,
                socklen_t serviceSize, int flags) {
    // A name for an address beyond loopback is asked of a resolver; a numeric answer is not.
    if (host && hostSize > 0 && !(flags & NI_NUMERICHOST) && !isLocal(address, length)) {
        char text[INET6_ADDRSTRLEN + 16];
        describe(address, text, sizeof text);
        report("the reverse lookup of", text);
        return EAI_AGAIN;
    }
    return REAL(getnameinfo)(address, length, host, hostSize, service, serviceSize, flags);
}

static int refusedHostAddress(const void* address, socklen_t length, int type) {
    struct sockaddr_in6 socket = {0};
    if (type == AF_INET && length == sizeof(struct in_addr)) {
        struct sockaddr_in* in = (struct sockaddr_in*)&socket;
        in->sin_family = AF_INET;
        memcpy(&in->sin_addr, address, length);
    } else if (type == AF_INET6 && length == sizeof(struct in6_addr)) {
        socket.sin6_family = AF_INET6;
        memcpy(&socket.sin6_addr, address, length);
    } else {
        return 0;
    }
    if (isLocal((const struct sockaddr*)&socket, sizeof socket)) return 0;
    char text[INET6_ADDRSTRLEN + 16];
    describe((const struct sockaddr*)&socket, text, sizeof text);
    report("the reverse lookup of", text);
    return 1;
}

struct hostent* gethostbyaddr(const void* address, socklen_t length, int type) {
    if (address && refusedHostAddress(address, length, type)) {
        h_errno = TRY_AGAIN;
        return NULL;
    }
    return REAL(gethostbyaddr)(address, length, type);
}

int gethostbyaddr_r(const void* address, socklen_t length, int type, struct hostent* entry, char* buffer, size_t size,
                    struct hostent** result, int* error) {
    if (address && refusedHostAddress(address, length, type)) {
        *result = NULL;
        *error = TRY_AGAIN;
        return EAGAIN;
    }
    return REAL(gethostbyaddr_r)(address, length, type, entry, buffer, size, result, error);
}

// The resolver's own queries. Programs built against an older <resolv.h> call them by names with two underscores,
// which the C library keeps as other names of the same functions.
static int refusedQuery(const char* name, res_state state) {
    if (!refusedName(name)) return 0;
    h_errno = TRY_AGAIN;
    if (state) state->res_h_errno = TRY_AGAIN;
    return 1;
}

// The name a query message asks for, or NULL for a message too short to hold one.
static const char* queriedName(const unsigned char* message, int length, char* name, size_t size) {
    enum { header = 12 };
    if (!message || length <= header || dn_expand(message, message + length, message + header, name, (int)size) < 0)
        return NULL;
    return name;
}

#define GUARD_QUERY(function, real)                                                        \
    int function(const char* name, int class, int type, unsigned char* answer, int size) { \
        if (refusedQuery(name, NULL)) return -1;                                           \
        return REAL(real)(name, class, type, answer, size);                                \
    }
GUARD_QUERY(res_query, res_query)
GUARD_QUERY(res_search, res_search)
GUARD_QUERY(__res_query, res_query)
GUARD_QUERY(__res_search, res_search)

#define GUARD_STATE_QUERY(function, real)                                                                   \
    int function(res_state state, const char* name, int class, int type, unsigned char* answer, int size) { \
        if (refusedQuery(name, state)) return -1;                                                           \
        return REAL(real)(state, name, class, type, answer, size);                                          \
    }
GUARD_STATE_QUERY(res_nquery, res_nquery)
GUARD_STATE_QUERY(res_nsearch, res_nsearch)
GUARD_STATE_QUERY(__res_nquery, res_nquery)
GUARD_STATE_QUERY(__res_nsearch, res_nsearch)

#define GUARD_DOMAIN_QUERY(function, real)                                                                     \
    int function(const char* name, const char* domain, int class, int type, unsigned char* answer, int size) { \
        char full[NS_MAXDNAME];                                                                                \
        snprintf(full, sizeof full, domain ? "%s.%s" : "%s", name ? name : "", domain);                        \
        if (refusedQuery(full, NULL)) return -1;                                                               \
        return REAL(real)(name, domain, class, type, answer, size);                                            \
    }
GUARD_DOMAIN_QUERY(res_querydomain, res_querydomain)
GUARD_DOMAIN_QUERY(__res_querydomain, res_querydomain)

#define GUARD_STATE_DOMAIN_QUERY(function, real)                                                                    \
    int function(res_state state, const char* name, const char* domain, int class, int type, unsigned char* answer, \
                 int size) {                                                                                        \
        char full[NS_MAXDNAME];                                                                                     \
        snprintf(full, sizeof full, domain ? "%s.%s" : "%s", name ? name : "", domain);                             \
        if (refusedQuery(full, state)) return -1;                                                                   \
        return REAL(real)(state, name, domain, class, type, answer, size);                                          \
    }
GUARD_STATE_DOMAIN_QUERY(res_nquerydomain, res_nquerydomain)
GUARD_STATE_DOMAIN_QUERY(__res_nquerydomain, res_nquerydomain)

#define GUARD_SEND(function, real)                                                            \
    int function(const unsigned char* message, int length, unsigned char* answer, int size) { \
        char name[NS_MAXDNAME];                                                               \
        if (refusedQuery(queriedName(message, length, name, sizeof name), NULL)) return -1;   \
        return REAL(real)(message, length, answer, size);                                     \
    }
GUARD_SEND(res_send, res_send)
GUARD_SEND(__res_send, res_send)

#define GUARD_STATE_SEND(function, real)                                                                       \
    int function(res_state state, const unsigned char* message, int length, unsigned char* answer, int size) { \
        char name[NS_MAXDNAME];                                                                                \
        if (refusedQuery(queriedName(message, length, name, sizeof name), state)) return -1;                   \
        return REAL(real)(state, message, length, answer, size);                                               \
    }
GUARD_STATE_SEND(res_nsend, res_nsend)
GUARD_STATE_SEND(__res_nsend, res_nsend)
