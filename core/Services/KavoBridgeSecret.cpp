/*
 * Draws the bridge secret from the kernel and spells it in hex. Short and interrupted reads are
 * continued, so encoding starts only once all 16 bytes are filled; another errno gives nothing.
 */
#include "core/Services/KavoBridgeSecret.hpp"

#include <fmt/format.h>

#include <sys/random.h>
#include <array>
#include <cerrno>

namespace vorn {

std::optional<std::string> KavoBridgeSecret::generate() {
    std::array<unsigned char, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    std::string hex;
    for (unsigned char b : bytes) hex += fmt::format("{:02x}", b);
    return hex;
}

}  // namespace vorn
