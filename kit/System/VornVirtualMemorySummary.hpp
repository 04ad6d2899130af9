#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// One picture of the machine's memory as the suite shows it: physical, compressed and swap memory,
// the kernel's pressure, and what the Brevik sibling adds with pools, sparse images and RAM disks
// and the apps it froze. Sums that would leave the 64-bit range stop at its end.
struct VornVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    // "normal", "warning" or "critical", or the Brevik sibling's word.
    std::string pressureLevel = "normal";
    bool isBrevikRunning = false;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    std::vector<std::string> diskPoolNames{};
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    std::vector<std::string> sparseDiskNames{};
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    std::vector<std::string> ramDiskNames{};
    std::int64_t frozenAppCount = 0;
    std::vector<std::int32_t> frozenPIDs{};
    std::int64_t reclaimedFromFrozenBytes = 0;

    bool isSwapActive() const { return swapUsedBytes > 0 || swapTotalBytes > 0; }
    bool isBrevikVirtualExpansionActive() const {
        return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
    }
    bool isAnyVirtualMemoryActive() const { return isBrevikVirtualExpansionActive() || swapUsedBytes > 0; }
    std::int64_t totalBrevikVirtualCapacityBytes() const;
    // Brevik's capacity plus the larger of swap allotted and swap used.
    std::int64_t totalVirtualAllocatedBytes() const;
    // Swap used plus what the pools and images occupy plus the RAM disks (counted as full).
    std::int64_t totalVirtualUsedBytes() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    // Percentages from 0 to 100; 0 without a total.
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    double virtualUsedPercent() const;
    // "used / allocated", or "0 B" with nothing allocated.
    std::string virtualSpaceUsageText(VornLanguage language) const;
    // A short gigabyte figure of what is used, else of what is allotted: "150G", "2.5G", "350M".
    std::string compactVirtualUsedToken() const;
    // "Pool 8.00 GB + RAMDisk 2.00 GB + Swap 500.0 KB"; empty when nothing is there.
    std::string compactBadgeText(VornLanguage language) const;

    bool operator==(const VornVirtualMemorySummary&) const = default;
};

}  // namespace vorn
