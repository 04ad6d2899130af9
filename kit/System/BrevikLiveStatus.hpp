#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/System/BrevikOffloadLiveProgress.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The live status of the Brevik sibling, the suite's memory app: physical, compressed and swap
// memory, pressure, the disk-backed pools, sparse images and RAM disks it mounted, the apps it
// froze, and the offload run under way.
struct BrevikLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    double usedPercent = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel{};
    std::int64_t healthScore = 0;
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
    std::optional<BrevikOffloadLiveProgress> offloadProgress{};

    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // A pool, a sparse image or a RAM disk is mounted (the byte figures play no part).
    bool hasVirtualDiskExpansion() const;
    // Sums that would leave the 64-bit range stop at its end.
    std::int64_t totalVirtualPoolCapacityBytes() const;
    std::int64_t totalVirtualDiskActualBytes() const;

    // Every member required but `offloadProgress` (absent or null: none; left out when none).
    nlohmann::json toJSON() const;
    static JsonResult<BrevikLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const BrevikLiveStatus&) const = default;
};

// a + b, stopping at the ends of the 64-bit range.
std::int64_t vornSaturatingSum(std::int64_t a, std::int64_t b);

}  // namespace vorn
