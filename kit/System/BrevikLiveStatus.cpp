/*
 * Reads and writes the status record as JSON and derives figures from its members. One field list
 * serves both directions: `fromJSON` fills a default record through it, and `toJSON` walks it over
 * the finished one. The queries change nothing, and both byte totals add through
 * `vornSaturatingSum`, so huge figures from a sender cannot wrap around.
 */
#include "kit/System/BrevikLiveStatus.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// The record parameter is generic so that the list binds to a mutable record when reading and to a
// const one when writing. The strings are the JSON keys, so changing one breaks the exchange with
// the other side. A new member must be listed here, or it is neither read nor written.
constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.required("physicalTotalBytes", s.physicalTotalBytes);
    fields.required("physicalUsedBytes", s.physicalUsedBytes);
    fields.required("compressedBytes", s.compressedBytes);
    fields.required("usedPercent", s.usedPercent);
    fields.required("swapTotalBytes", s.swapTotalBytes);
    fields.required("swapUsedBytes", s.swapUsedBytes);
    fields.required("swapFileCount", s.swapFileCount);
    fields.required("swapEncrypted", s.swapEncrypted);
    fields.required("pressureLevel", s.pressureLevel);
    fields.required("healthScore", s.healthScore);
    fields.required("activeDiskPoolCount", s.activeDiskPoolCount);
    fields.required("diskPoolVirtualBytes", s.diskPoolVirtualBytes);
    fields.required("diskPoolActualDiskBytes", s.diskPoolActualDiskBytes);
    fields.required("diskPoolNames", s.diskPoolNames);
    fields.required("mountedSparseDiskCount", s.mountedSparseDiskCount);
    fields.required("sparseDiskVirtualBytes", s.sparseDiskVirtualBytes);
    fields.required("sparseDiskActualBytes", s.sparseDiskActualBytes);
    fields.required("sparseDiskNames", s.sparseDiskNames);
    fields.required("mountedRAMDiskCount", s.mountedRAMDiskCount);
    fields.required("ramDiskTotalBytes", s.ramDiskTotalBytes);
    fields.required("ramDiskNames", s.ramDiskNames);
    fields.required("frozenAppCount", s.frozenAppCount);
    fields.required("frozenPIDs", s.frozenPIDs, readAs<VornSuitePID>);
    fields.required("reclaimedFromFrozenBytes", s.reclaimedFromFrozenBytes);
    fields.optional("offloadProgress", s.offloadProgress);
};

}  // namespace

std::int64_t vornSaturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // The builtin reports an overflow, where a plain signed `a + b` would be undefined.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Only operands of the same sign can overflow, so the sign of `b` tells which end was passed:
    // max + 1 gives max, min + (-1) gives min.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool BrevikLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

bool BrevikLiveStatus::hasVirtualDiskExpansion() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

// RAM disks count in `hasVirtualDiskExpansion()` but not here, so with only a RAM disk mounted
// that answers true while this sum can be 0.
std::int64_t BrevikLiveStatus::totalVirtualPoolCapacityBytes() const {
    return vornSaturatingSum(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

std::int64_t BrevikLiveStatus::totalVirtualDiskActualBytes() const {
    return vornSaturatingSum(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

JsonResult<BrevikLiveStatus> BrevikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Brevik status: expected an object"});
    return readJsonFields(value, "Brevik status", BrevikLiveStatus{}, recordFields);
}

nlohmann::json BrevikLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
