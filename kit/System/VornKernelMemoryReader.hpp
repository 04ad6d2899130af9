#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vorn {

// The kernel's own memory figures, in bytes.
struct VornKernelMemoryFigures {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    // What zswap's pool and the zram devices hold; 0 where neither is in use.
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    // Every swap area lies on a dm-crypt device (true too when the swap table cannot be read).
    bool swapEncrypted = true;
    // "normal", "warning" or "critical" from the pressure stall figures.
    std::string pressureLevel = "normal";

    bool operator==(const VornKernelMemoryFigures&) const = default;
};

// Reads /proc/meminfo, /proc/swaps, /proc/pressure/memory and the zram and device-mapper
// entries of /sys; the two roots can point elsewhere (tests use folders of their own). A figure
// that cannot be read is 0; the pressure is then "normal".
class VornKernelMemoryReader {
public:
    // Memory stalls over the last ten seconds, in percent, that raise the pressure word.
    static constexpr double warningStallPercent = 10;   // some task waited ("some")
    static constexpr double criticalStallPercent = 10;  // every task waited ("full")

    explicit VornKernelMemoryReader(std::filesystem::path procRoot = "/proc", std::filesystem::path sysRoot = "/sys");

    VornKernelMemoryFigures read() const;

private:
    std::filesystem::path proc_;
    std::filesystem::path sys_;
};

}  // namespace vorn
