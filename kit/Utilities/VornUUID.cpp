/*
 * Makes, reads and writes 16-byte UUIDs. random fills the bytes through fillSecureRandom and then
 * stamps the version and variant bits over them; parse and toString convert between the bytes and
 * the hyphenated hex text.
 */
#include "kit/Utilities/VornUUID.hpp"

#include <sys/random.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vorn {

bool fillSecureRandom(void* out, std::size_t size) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // moves on by what arrived and retries on EINTR. After a false return the buffer may be
        // partly filled.
        ssize_t n = ::getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

VornUUID VornUUID::random() {
    Bytes b{};
    if (!fillSecureRandom(b.data(), b.size())) {
        // Identifiers must never come from a weak generator.
        std::fputs("vornkavo: the kernel gave no secure random bytes\n", stderr);
        std::abort();
    }
    // The high four bits become 4 for the version and, in byte 8, the top two become binary 10 for
    // the variant: 0xAB turns into 0x4B, and 0xFF into 0xBF.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return VornUUID(b);
}

std::optional<VornUUID> VornUUID::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes b{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Each group between hyphens has an even number of digits, so a pair starting here neither
        // straddles a hyphen position nor runs past the 36 characters.
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[byte++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return VornUUID(b);
}

std::string VornUUID::toString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

}  // namespace vorn
