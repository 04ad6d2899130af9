/*
 * Makes the random and hashed strings of the sign-in, all of which leave through one base64url
 * encoder. Random bytes come from a source the caller can replace, and a source that fails yields
 * an error instead of a string.
 */
#include "kit/Cloud/VornPKCECrypto.hpp"

#include "kit/Utilities/VornUUID.hpp"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace vorn {

tl::expected<std::string, VornCreditsError> VornPKCECrypto::randomBase64URL(std::size_t byteCount,
                                                                            const RandomSource& source) {
    std::vector<unsigned char> bytes(byteCount);
    if (!source(bytes.data(), bytes.size()))
        return tl::unexpected(VornCreditsError::of(VornCreditsError::Kind::noSecureRandom));
    return base64URL(bytes.data(), bytes.size());
}

tl::expected<std::string, VornCreditsError> VornPKCECrypto::randomBase64URL(std::size_t byteCount) {
    return randomBase64URL(byteCount, fillSecureRandom);
}

std::string VornPKCECrypto::sha256Base64URL(std::string_view text) {
    guint8 digest[32];
    // GLib reads this as the buffer's capacity and overwrites it with the bytes written, 32 for
    // SHA-256.
    gsize length = sizeof digest;
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    // The explicit size also hashes zero bytes inside the text; -1 would make GLib stop at the
    // first one.
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()), static_cast<gssize>(text.size()));
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    return base64URL(digest, length);
}

std::string VornPKCECrypto::base64URL(const unsigned char* bytes, std::size_t size) {
    gchar* encoded = g_base64_encode(bytes, size);
    std::string text(encoded);
    g_free(encoded);
    // The bytes FB FF encode as "+/8=" and leave here as "-_8".
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

}  // namespace vorn
