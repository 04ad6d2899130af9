/*
 * Shares live state between the suite's apps through small JSON files, one status file per
 * supported app and one tile file per app, with bus signals to tell peers that something changed.
 * Publishing writes the file and then, if asked, posts the signal; reading parses the file and
 * drops a record that is malformed or too old, so callers see either a fresh record or nothing.
 * The object itself holds only an optional base folder, and all shared state lies on disk. It also
 * merges one app's status with the kernel's memory figures, and decides and relays where a dragged
 * window would dock.
 */
#include "kit/System/VornSuiteTelemetryBus.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/MainThread.hpp"
#include "kit/System/VornSuiteJSON.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using A = VornSuiteApp;

// A frame with its size made positive, origin moved to match.
VornScreenRect standardized(const VornScreenRect& r) {
    // A negative width means the frame extends left of x: x 100 with width -40 becomes x 60 with
    // width 40. Height works the same way.
    return {r.width < 0 ? r.x + r.width : r.x, r.height < 0 ? r.y + r.height : r.y, std::abs(r.width),
            std::abs(r.height)};
}

// Accepts a drop when the dragged frame's centre lies in the target, or else when enough of the
// dragged frame covers it. A 100 by 100 frame at 0,0 and a 200 by 200 target at 70,0 miss on the
// centre (50), but overlap by 30 by 100, a share of 0.30, and pass; with the target at 80,0 the
// share is 0.20 and the drop is refused.
bool acceptsDrop(const VornScreenRect& dragged, const std::optional<VornScreenRect>& target) {
    if (!target) return false;
    const auto d = standardized(dragged), t = standardized(*target);
    // Frames of 1 or less on a side can't take part, nor can NaN sizes, which fail every
    // comparison. This also keeps the area division below away from zero.
    if (!(d.width > 1 && d.height > 1 && t.width > 1 && t.height > 1)) return false;
    const double cx = d.midX(), cy = d.midY();
    // The left and top bounds count as inside, the far ones do not, so a centre on the edge
    // between two adjoining targets belongs to just one of them.
    if (cx >= t.x && cx < t.x + t.width && cy >= t.y && cy < t.y + t.height) return true;
    const double overlapWidth = std::min(d.x + d.width, t.x + t.width) - std::max(d.x, t.x);
    const double overlapHeight = std::min(d.y + d.height, t.y + t.height) - std::max(d.y, t.y);
    // Both extents are tested on their own: frames apart on both axes give two negative numbers,
    // whose product would look like a real overlap.
    if (!(overlapWidth > 0 && overlapHeight > 0)) return false;
    // The share is of the dragged frame's area, not the target's, so a large target is no harder
    // to hit.
    return overlapWidth * overlapHeight / (d.width * d.height) >= 0.22;
}

}  // namespace

VornSuiteTelemetryBus::VornSuiteTelemetryBus(std::optional<std::filesystem::path> baseDirectory)
    : baseDirectory_(std::move(baseDirectory)) {}

const VornSuiteTelemetryBus& VornSuiteTelemetryBus::shared() {
    static const VornSuiteTelemetryBus bus;
    return bus;
}

std::filesystem::path VornSuiteTelemetryBus::baseDirectory() const {
    // The default folder is looked up on each call, not fixed when the bus is built.
    return baseDirectory_ ? *baseDirectory_ : VornSupportFolders::makerSupportDirectory() / "SuiteTelemetry";
}

std::filesystem::path VornSuiteTelemetryBus::liveTilesDirectory() const { return baseDirectory() / "LiveTiles"; }

// Only these apps have a status file. `publish` and `read` dereference the result unchecked, so a
// new status type needs its app added here first.
std::optional<std::filesystem::path> VornSuiteTelemetryBus::statusFile(VornSuiteApp app) const {
    switch (app) {
        case A::skarn:
        case A::brevik:
        case A::tandro:
        case A::kestrin:
        case A::zubrik:
        case A::ostrik:
        case A::calvo:
            return baseDirectory() / (busStem(app) + "-live.json");
        default:
            return std::nullopt;
    }
}

template <typename Record>
bool VornSuiteTelemetryBus::publish(VornSuiteApp app, const Record& record, bool notifyPeers) const {
    // The folder comes first, and if it can't be made private nothing is written.
    const bool written = ensurePrivateDirectory(baseDirectory()) &&
                         writeFileAtomically(*statusFile(app), record.toJSON().dump()).has_value();
    // Posted after the write, so that a peer reading in response to the signal finds the new
    // record.
    if (notifyPeers) VornSuiteBusSignal::post(telemetryUpdatedNotification);
    return written;
}

template <typename Record, typename Reader>
std::optional<Record> VornSuiteTelemetryBus::read(VornSuiteApp app, TimePoint now, double maxAgeSeconds,
                                                  Reader&& fromJSON) const {
    // A missing file, a malformed record and a stale one all come back as no value; callers can't
    // tell them apart.
    const auto bytes = readWholeFile(*statusFile(app));
    if (!bytes) return std::nullopt;
    auto record = vornReadSuiteRecord<Record>(*bytes, fromJSON);
    if (!record || !record->isFresh(now, maxAgeSeconds)) return std::nullopt;
    return record;
}

bool VornSuiteTelemetryBus::publishBrevikStatus(const BrevikLiveStatus& status, bool notifyPeers) const {
    return publish(A::brevik, status, notifyPeers);
}
bool VornSuiteTelemetryBus::publishTandroStatus(const TandroLiveStatus& status) const {
    // No signal goes out for this status, so peers learn of it when they next read.
    return publish(A::tandro, status, false);
}
bool VornSuiteTelemetryBus::publishSkarnStatus(const SkarnLiveStatus& status) const {
    return publish(A::skarn, status, false);
}
bool VornSuiteTelemetryBus::publishCalvoStatus(const CalvoLiveStatus& status, bool notifyPeers) const {
    return publish(A::calvo, status, notifyPeers);
}
bool VornSuiteTelemetryBus::publishOstrikStatus(const OstrikLiveStatus& status, bool notifyPeers) const {
    return publish(A::ostrik, status, notifyPeers);
}
bool VornSuiteTelemetryBus::publishKestrinStatus(const KestrinLiveStatus& status, bool notifyPeers) const {
    return publish(A::kestrin, status, notifyPeers);
}
bool VornSuiteTelemetryBus::publishZubrikStatus(const ZubrikLiveStatus& status, bool notifyPeers) const {
    return publish(A::zubrik, status, notifyPeers);
}

std::optional<BrevikLiveStatus> VornSuiteTelemetryBus::readBrevikStatus(TimePoint now, double maxAgeSeconds) const {
    return read<BrevikLiveStatus>(A::brevik, now, maxAgeSeconds, BrevikLiveStatus::fromJSON);
}
std::optional<TandroLiveStatus> VornSuiteTelemetryBus::readTandroStatus(TimePoint now, double maxAgeSeconds) const {
    return read<TandroLiveStatus>(A::tandro, now, maxAgeSeconds, TandroLiveStatus::fromJSON);
}
std::optional<SkarnLiveStatus> VornSuiteTelemetryBus::readSkarnStatus(TimePoint now, double maxAgeSeconds) const {
    return read<SkarnLiveStatus>(A::skarn, now, maxAgeSeconds, SkarnLiveStatus::fromJSON);
}
std::optional<CalvoLiveStatus> VornSuiteTelemetryBus::readCalvoStatus(TimePoint now, double maxAgeSeconds) const {
    return read<CalvoLiveStatus>(A::calvo, now, maxAgeSeconds, CalvoLiveStatus::fromJSON);
}
std::optional<OstrikLiveStatus> VornSuiteTelemetryBus::readOstrikStatus(TimePoint now, double maxAgeSeconds) const {
    return read<OstrikLiveStatus>(A::ostrik, now, maxAgeSeconds, OstrikLiveStatus::fromJSON);
}
std::optional<KestrinLiveStatus> VornSuiteTelemetryBus::readKestrinStatus(TimePoint now, double maxAgeSeconds) const {
    return read<KestrinLiveStatus>(A::kestrin, now, maxAgeSeconds, KestrinLiveStatus::fromJSON);
}
std::optional<ZubrikLiveStatus> VornSuiteTelemetryBus::readZubrikStatus(TimePoint now, double maxAgeSeconds) const {
    return read<ZubrikLiveStatus>(A::zubrik, now, maxAgeSeconds, ZubrikLiveStatus::fromJSON);
}

void VornSuiteTelemetryBus::clearStatus(VornSuiteApp app) const {
    std::error_code ec;
    // An app without a status file is left alone, and errors end up in `ec` unreported, so
    // clearing twice is harmless. No signal is posted.
    if (const auto file = statusFile(app)) std::filesystem::remove(*file, ec);
}

bool VornSuiteTelemetryBus::publishLiveTile(const VornLiveActivityTile& tile, bool notifyPeers) const {
    const auto folder = liveTilesDirectory();
    // The base folder is prepared before the tile folder inside it, so both levels are private.
    // The file is named after the tile's app, so a newer tile replaces that app's earlier one.
    const bool written = ensurePrivateDirectory(folder.parent_path()) && ensurePrivateDirectory(folder) &&
                         writeFileAtomically(folder / (busStem(tile.app) + ".json"), tile.toJSON().dump()).has_value();
    if (notifyPeers) VornSuiteBusSignal::post(telemetryUpdatedNotification);
    return written;
}

void VornSuiteTelemetryBus::clearLiveTile(VornSuiteApp app) const {
    std::error_code ec;
    std::filesystem::remove(liveTilesDirectory() / (busStem(app) + ".json"), ec);
}

std::vector<VornLiveActivityTile> VornSuiteTelemetryBus::readLiveTiles(TimePoint now, double maxAgeSeconds) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With `ec` given, a missing folder yields an end iterator, so the loop is skipped and the
    // result is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(liveTilesDirectory(), ec)) {
        const auto name = entry.path().filename().string();
        // Dot files are skipped, and the extension is compared without regard to case, so "x.JSON"
        // is read too.
        if (name.starts_with(".") || UnicodeText::lowercased(entry.path().extension().string()) != ".json") continue;
        files.push_back(entry.path());
    }
    // Listing order is the file system's; reading in name order keeps equal tiles in a steady order.
    std::sort(files.begin(), files.end());
    std::vector<VornLiveActivityTile> tiles;
    for (const auto& file : files) {
        const auto bytes = readWholeFile(file);
        // A file may vanish between the listing and this read when its app clears the tile; one
        // lost or bad file doesn't spoil the rest.
        if (!bytes) continue;
        auto tile = vornReadSuiteRecord<VornLiveActivityTile>(*bytes, VornLiveActivityTile::fromJSON);
        if (tile && tile->isFresh(now, maxAgeSeconds)) tiles.push_back(std::move(*tile));
    }
    VornLiveActivityTile::sortForDisplay(tiles);
    return tiles;
}

VornVirtualMemorySummary VornSuiteTelemetryBus::readVirtualMemorySummary(TimePoint now,
                                                                         const VornKernelMemoryReader& kernel) const {
    // The kernel is read in either case: alone it fills the summary when there is no status, and
    // otherwise it backs up the figures sent.
    const auto k = kernel.read();
    VornVirtualMemorySummary summary;
    const auto brevik = readBrevikStatus(now, brevikStatusMaxAgeSeconds);
    // Also taken when the status is stale or malformed, not only when the file is absent.
    if (!brevik) {
        // Pools, images and RAM disks are the Brevik sibling's; without its status there are none.
        summary.physicalTotalBytes = k.physicalTotalBytes;
        summary.physicalUsedBytes = k.physicalUsedBytes;
        summary.compressedBytes = k.compressedBytes;
        summary.swapTotalBytes = k.swapTotalBytes;
        summary.swapUsedBytes = k.swapUsedBytes;
        summary.swapEncrypted = k.swapEncrypted;
        summary.pressureLevel = k.pressureLevel;
        return summary;
    }
    const auto& s = *brevik;
    // A sent figure of 0 or less counts as not reported: sent 0 with a kernel figure of 16 gives
    // 16, while sent 12 gives 12.
    auto positiveOr = [](std::int64_t sent, std::int64_t kernelFigure) { return sent > 0 ? sent : kernelFigure; };
    summary.physicalTotalBytes = positiveOr(s.physicalTotalBytes, k.physicalTotalBytes);
    summary.physicalUsedBytes = positiveOr(s.physicalUsedBytes, k.physicalUsedBytes);
    summary.compressedBytes = positiveOr(s.compressedBytes, k.compressedBytes);
    // Swap takes the larger figure, unlike the memory figures above: sent 3 with a kernel figure
    // of 5 gives 5.
    summary.swapTotalBytes = std::max(s.swapTotalBytes, k.swapTotalBytes);
    summary.swapUsedBytes = std::max(s.swapUsedBytes, k.swapUsedBytes);
    summary.swapFileCount = s.swapFileCount;
    // Encryption and pressure come from the status as sent, with no fallback to the kernel's
    // values.
    summary.swapEncrypted = s.swapEncrypted;
    summary.pressureLevel = s.pressureLevel;
    summary.isBrevikRunning = true;
    summary.activeDiskPoolCount = s.activeDiskPoolCount;
    summary.diskPoolVirtualBytes = s.diskPoolVirtualBytes;
    summary.diskPoolActualDiskBytes = s.diskPoolActualDiskBytes;
    summary.diskPoolNames = s.diskPoolNames;
    summary.mountedSparseDiskCount = s.mountedSparseDiskCount;
    summary.sparseDiskVirtualBytes = s.sparseDiskVirtualBytes;
    summary.sparseDiskActualBytes = s.sparseDiskActualBytes;
    summary.sparseDiskNames = s.sparseDiskNames;
    summary.mountedRAMDiskCount = s.mountedRAMDiskCount;
    summary.ramDiskTotalBytes = s.ramDiskTotalBytes;
    summary.ramDiskNames = s.ramDiskNames;
    summary.frozenAppCount = s.frozenAppCount;
    summary.frozenPIDs = s.frozenPIDs;
    summary.reclaimedFromFrozenBytes = s.reclaimedFromFrozenBytes;
    return summary;
}

VornSuiteBusSignal::Observation VornSuiteTelemetryBus::observeTelemetryUpdates(std::function<void()> handler) {
    // The callback only queues a copy of the handler on the main thread, keeping its own for the
    // next signal.
    return VornSuiteBusSignal::observe(telemetryUpdatedNotification,
                                       [handler = std::move(handler)] { MainThread::post(handler); });
}

void VornSuiteTelemetryBus::postKestrinDockHoverTarget(const std::optional<std::string>& target) {
    // An absent target travels as the word "none", which the observer turns back into no value.
    VornSuiteBusSignal::post(kestrinDockHoverNotification, target.value_or("none"));
}

VornSuiteBusSignal::Observation VornSuiteTelemetryBus::observeKestrinDockHover(
    std::function<void(std::optional<std::string>)> handler) {
    return VornSuiteBusSignal::observeWithObject(kestrinDockHoverNotification,
                                                 [handler = std::move(handler)](std::optional<std::string> object) {
                                                     std::optional<std::string> target;
                                                     // Only the two known words pass; "none", a missing
                                                     // object or any other text reaches the handler as no
                                                     // target.
                                                     if (object == "mini" || object == "studio") target = object;
                                                     // Handler and target are captured by copy, because
                                                     // the queued call may run after this callback has
                                                     // returned.
                                                     MainThread::post([handler, target] { handler(target); });
                                                 });
}

bool VornSuiteTelemetryBus::isPIDAlive(std::int32_t pid) { return vornIsPIDAlive(pid); }

std::optional<std::string> VornSuiteTelemetryBus::detectDockDropTarget(
    const VornScreenRect& draggedFrame, const std::optional<VornScreenRect>& miniTarget,
    const std::optional<VornScreenRect>& studioTarget) {
    // The mini target is tried first and wins when a frame suits both. The words returned are the
    // ones `observeKestrinDockHover` lets through, so the two must change together.
    if (acceptsDrop(draggedFrame, miniTarget)) return "mini";
    if (acceptsDrop(draggedFrame, studioTarget)) return "studio";
    return std::nullopt;
}

}  // namespace vorn
