#include "kit/System/BrevikLiveStatus.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

std::int64_t vornSaturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool BrevikLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

bool BrevikLiveStatus::hasVirtualDiskExpansion() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

std::int64_t BrevikLiveStatus::totalVirtualPoolCapacityBytes() const {
    return vornSaturatingSum(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

std::int64_t BrevikLiveStatus::totalVirtualDiskActualBytes() const {
    return vornSaturatingSum(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

nlohmann::json BrevikLiveStatus::toJSON() const {
    JsonObjectBuilder out;
    out.add("activeDiskPoolCount", activeDiskPoolCount)
        .add("compressedBytes", compressedBytes)
        .add("diskPoolActualDiskBytes", diskPoolActualDiskBytes)
        .add("diskPoolNames", diskPoolNames)
        .add("diskPoolVirtualBytes", diskPoolVirtualBytes)
        .add("frozenAppCount", frozenAppCount)
        .add("frozenPIDs", frozenPIDs)
        .add("healthScore", healthScore)
        .add("mountedRAMDiskCount", mountedRAMDiskCount)
        .add("mountedSparseDiskCount", mountedSparseDiskCount)
        .addIfPresent("offloadProgress", offloadProgress ? std::optional(offloadProgress->toJSON()) : std::nullopt)
        .add("physicalTotalBytes", physicalTotalBytes)
        .add("physicalUsedBytes", physicalUsedBytes)
        .add("pressureLevel", pressureLevel)
        .add("ramDiskNames", ramDiskNames)
        .add("ramDiskTotalBytes", ramDiskTotalBytes)
        .add("reclaimedFromFrozenBytes", reclaimedFromFrozenBytes)
        .add("senderPID", senderPID)
        .add("sparseDiskActualBytes", sparseDiskActualBytes)
        .add("sparseDiskNames", sparseDiskNames)
        .add("sparseDiskVirtualBytes", sparseDiskVirtualBytes)
        .add("swapEncrypted", swapEncrypted)
        .add("swapFileCount", swapFileCount)
        .add("swapTotalBytes", swapTotalBytes)
        .add("swapUsedBytes", swapUsedBytes)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("usedPercent", usedPercent);
    return out.build();
}

JsonResult<BrevikLiveStatus> BrevikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Brevik status: expected an object"});
    JsonFields f(value, "Brevik status");
    const auto names = [&](const char* key) {
        return f.requiredList<std::string>(key, JsonFields::readValue<std::string>);
    };
    BrevikLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.physicalTotalBytes = f.required<std::int64_t>("physicalTotalBytes");
    s.physicalUsedBytes = f.required<std::int64_t>("physicalUsedBytes");
    s.compressedBytes = f.required<std::int64_t>("compressedBytes");
    s.usedPercent = f.required<double>("usedPercent");
    s.swapTotalBytes = f.required<std::int64_t>("swapTotalBytes");
    s.swapUsedBytes = f.required<std::int64_t>("swapUsedBytes");
    s.swapFileCount = f.required<std::int64_t>("swapFileCount");
    s.swapEncrypted = f.required<bool>("swapEncrypted");
    s.pressureLevel = f.required<std::string>("pressureLevel");
    s.healthScore = f.required<std::int64_t>("healthScore");
    s.activeDiskPoolCount = f.required<std::int64_t>("activeDiskPoolCount");
    s.diskPoolVirtualBytes = f.required<std::int64_t>("diskPoolVirtualBytes");
    s.diskPoolActualDiskBytes = f.required<std::int64_t>("diskPoolActualDiskBytes");
    s.diskPoolNames = names("diskPoolNames");
    s.mountedSparseDiskCount = f.required<std::int64_t>("mountedSparseDiskCount");
    s.sparseDiskVirtualBytes = f.required<std::int64_t>("sparseDiskVirtualBytes");
    s.sparseDiskActualBytes = f.required<std::int64_t>("sparseDiskActualBytes");
    s.sparseDiskNames = names("sparseDiskNames");
    s.mountedRAMDiskCount = f.required<std::int64_t>("mountedRAMDiskCount");
    s.ramDiskTotalBytes = f.required<std::int64_t>("ramDiskTotalBytes");
    s.ramDiskNames = names("ramDiskNames");
    s.frozenAppCount = f.required<std::int64_t>("frozenAppCount");
    s.frozenPIDs = f.requiredList<std::int32_t>("frozenPIDs", vornReadPID);
    s.reclaimedFromFrozenBytes = f.required<std::int64_t>("reclaimedFromFrozenBytes");
    s.offloadProgress =
        f.optionalObject<BrevikOffloadLiveProgress>("offloadProgress", BrevikOffloadLiveProgress::fromJSON);
    return f.finish(std::move(s));
}

}  // namespace vorn
