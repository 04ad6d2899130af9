/*
 * Reads, makes and stores the bearer token of the loopback API, and compares tokens.
 * loadOrCreateToken() prefers what readExistingToken() finds, and only otherwise draws random
 * bytes and hands their hex text to keepToken(). keepToken() reads the file again first, so an
 * unchanged token causes no write. No state is kept in memory; the token file is what the calls
 * share.
 */
#include "core/Services/KavoControlAPIContract.hpp"

#include <array>
#include <cstdint>

#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {
namespace {

constexpr std::size_t tokenByteCount = 24;

// Text of blanks alone gives an empty view. The result points into the text passed in, so it must
// be copied before that text goes.
std::string_view trimmedToken(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::filesystem::path KavoControlAPIContract::tokenFileURL(const std::filesystem::path& baseDir) {
    return baseDir / tokenFileName;
}

std::optional<std::string> KavoControlAPIContract::readExistingToken(const std::filesystem::path& baseDir) {
    auto text = readWholeFile(tokenFileURL(baseDir));
    if (!text) return std::nullopt;
    const auto token = trimmedToken(*text);
    // Counted after trimming: 23 characters and a newline are still too few.
    if (token.size() < minimumTokenLength) return std::nullopt;
    return std::string(token);
}

tl::expected<std::string, std::string> KavoControlAPIContract::loadOrCreateToken(const std::filesystem::path& baseDir) {
    if (auto existing = readExistingToken(baseDir)) return *existing;

    // No weaker fallback: a guessable token would open the loopback API to every local process.
    std::array<std::uint8_t, tokenByteCount> bytes{};
    if (!fillSecureRandom(bytes.data(), bytes.size()))
        return tl::unexpected(std::string("No secure random bytes are available for the Control API token."));
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first: 0xa7 becomes a7, so 24 bytes give 48 digits.
        token.push_back(hexDigits[b >> 4]);
        token.push_back(hexDigits[b & 0x0f]);
    }

    // A token that cannot be stored still serves this run; clients then get 401 until it can.
    (void)keepToken(baseDir, token);
    return token;
}

tl::expected<void, std::string> KavoControlAPIContract::keepToken(const std::filesystem::path& baseDir,
                                                                  const std::string& token) {
    if (readExistingToken(baseDir) == token) return {};
    if (auto made = ensurePrivateDirectory(baseDir); !made) return tl::unexpected(made.error().message);
    // The newline added here is trimmed again on reading, so the stored token still equals the one
    // passed in.
    if (auto written = writeFileAtomically(tokenFileURL(baseDir), token + "\n", 0600); !written)
        return tl::unexpected(written.error().message);
    return {};
}

bool KavoControlAPIContract::constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Differences are gathered over the whole length instead of stopping at the first one.
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return difference == 0;
}

}  // namespace vorn
