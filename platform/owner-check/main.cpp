// The owner check program: checks the password given on standard input (all of it, to its end)
// through PAM for the service named by its argument, and writes the verdict and its reason on
// standard output. The application runs it so that a PAM module that blocks can be killed.
#include "platform/KavoOwnerCheckReply.hpp"
#include "platform/KavoPamOwnerCheck.hpp"

#include <string.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Longer than any password PAM takes; more input is not a password.
constexpr std::size_t longestPassword = 64 * 1024;

// Reads standard input to its end, leaving no copy of it behind.
bool readPassword(std::vector<char>& bytes) {
    bytes.reserve(longestPassword);
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || bytes.size() + static_cast<std::size_t>(n) > longestPassword) {
            explicit_bzero(buffer.data(), buffer.size());
            return n == 0;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using vorn::KavoDeviceOwnerAuthenticator;
    const std::string service = argc > 1 ? argv[1] : "vornkavo";
    std::vector<char> bytes;
    KavoDeviceOwnerAuthenticator::Answer answer{KavoDeviceOwnerAuthenticator::Verdict::uncheckable,
                                                "the password could not be read"};
    if (readPassword(bytes)) {
        const vorn::KavoOwnerPassword password(std::string_view(bytes.data(), bytes.size()));
        answer = vorn::KavoPamOwnerCheck::check(service, password);
    }
    if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
    const auto reply = vorn::KavoOwnerCheckReply::write(answer);
    return std::fwrite(reply.data(), 1, reply.size(), stdout) == reply.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
