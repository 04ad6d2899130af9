#pragma once

#include "kit/Cloud/VornCreditsError.hpp"

#include <tl/expected.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorn {

// The secrets of a browser sign-in with PKCE: the code verifier, its S256 challenge and the state.
struct VornPKCECrypto {
    // Fills the buffer with secure random bytes; false when it cannot.
    using RandomSource = std::function<bool(void* out, std::size_t size)>;

    // `byteCount` secure random bytes as base64url without padding. There is no weaker fallback:
    // without secure bytes the sign-in cannot start and fails with a text that says so.
    static tl::expected<std::string, VornCreditsError> randomBase64URL(std::size_t byteCount,
                                                                       const RandomSource& source);
    static tl::expected<std::string, VornCreditsError> randomBase64URL(std::size_t byteCount);
    // SHA-256 of the text's bytes as base64url without padding.
    static std::string sha256Base64URL(std::string_view text);
    static std::string base64URL(const unsigned char* bytes, std::size_t size);
};

}  // namespace vorn
