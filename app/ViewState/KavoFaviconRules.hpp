#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Where a site's icon is looked for, under which name it is cached, and which answers count.
struct KavoFaviconRules {
    static constexpr std::size_t minimumBodyBytes = 64;
    static constexpr std::size_t maximumBodyBytes = 512 * 1024;
    static constexpr int minimumImageWidth = 12;
    // The most pixels a logo draws of an icon each way: four fifths of the largest logo (34 points)
    // on a monitor of twice the scale. A larger icon is kept at this size.
    static constexpr int largestDrawnSide = 55;
    static constexpr int requestTimeoutSeconds = 5;

    // Whose icon an absolute address shows: its lower-cased host, with the port when the address
    // names one other than the default of the scheme the icon is fetched over; nothing without a
    // host. Services on one host and different ports are different sites.
    static std::optional<std::string> site(const std::string& urlString);
    // "/apple-touch-icon.png" then "/favicon.ico" on the site, over http only when the address
    // said http; path and query of the address are dropped.
    static std::vector<std::string> candidateAddresses(const std::string& urlString);
    // First 12 bytes of SHA-256 of the site, as hex, plus ".img".
    static std::string cacheFileName(const std::string& site);
    static std::filesystem::path cacheFile(const std::filesystem::path& cacheDirectory, const std::string& site);
    static bool acceptsStatus(long httpStatus) { return httpStatus >= 200 && httpStatus <= 299; }
    static bool acceptsBodySize(std::size_t bytes) { return bytes >= minimumBodyBytes && bytes <= maximumBodyBytes; }
    static bool acceptsImageWidth(int width) { return width >= minimumImageWidth; }
};

}  // namespace vorn
