#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace vorn {

// What both ends of the loopback Control API agree on: the port, the token file and how a
// presented token is compared.
class KavoControlAPIContract {
public:
    static constexpr int defaultPort = 47892;
    // Fewer characters than this in the token file count as no token at all.
    static constexpr std::size_t minimumTokenLength = 24;

    static constexpr std::string_view tokenFileName = "token";

    static std::filesystem::path tokenFileURL(const std::filesystem::path& baseDir);

    // The stored token when the file holds one, else a new 48-digit token written 0600. Storing
    // may fail and the token is still returned; only a kernel without secure random bytes fails.
    static tl::expected<std::string, std::string> loadOrCreateToken(const std::filesystem::path& baseDir);

    // Writes `token` to the token file (0600), making the folder if need be, unless the file holds it already.
    static tl::expected<void, std::string> keepToken(const std::filesystem::path& baseDir, const std::string& token);

    // The stored token, trimmed; never creates or changes the file.
    static std::optional<std::string> readExistingToken(const std::filesystem::path& baseDir);

    // Byte-wise comparison whose time does not depend on where equal-length texts differ.
    static bool constantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace vorn
