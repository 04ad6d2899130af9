#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/System/BrevikLiveStatus.hpp"
#include "kit/System/CalvoLiveStatus.hpp"
#include "kit/System/KestrinLiveStatus.hpp"
#include "kit/System/OstrikLiveStatus.hpp"
#include "kit/System/SkarnLiveStatus.hpp"
#include "kit/System/TandroLiveStatus.hpp"
#include "kit/System/VornKernelMemoryReader.hpp"
#include "kit/System/VornLiveActivityTile.hpp"
#include "kit/System/VornScreenRect.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornVirtualMemorySummary.hpp"
#include "kit/System/ZubrikLiveStatus.hpp"

namespace vorn {

// How the suite's apps share live state without a server: each publishes its status as a small
// JSON file in one private folder (0700, files 0600, every write replacing the file whole), the
// others read it back while it is fresh (recent, and its writer still alive), and a bus signal
// says that something new was published. Beside the seven sibling statuses there is one live tile
// per app in the folder "LiveTiles".
class VornSuiteTelemetryBus {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* telemetryUpdatedNotification = "com.quillmere.suite.telemetryUpdated";
    static constexpr const char* kestrinDockHoverNotification = "com.quillmere.suite.kestrinDockHover";
    // The memory summary takes a Brevik status only this young.
    static constexpr double brevikStatusMaxAgeSeconds = 18;

    // Without a folder, $XDG_DATA_HOME/Quillmere/SuiteTelemetry (read at each use); a folder given
    // here is used as it is.
    explicit VornSuiteTelemetryBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt);
    static const VornSuiteTelemetryBus& shared();

    std::filesystem::path baseDirectory() const;
    // The status file of the seven siblings that publish one ("brevik-live.json"); none for others.
    std::optional<std::filesystem::path> statusFile(VornSuiteApp app) const;

    // Each publish returns whether the file was written; with `notifyPeers` the update signal goes
    // out either way, so readers look again.
    bool publishBrevikStatus(const BrevikLiveStatus& status, bool notifyPeers = true) const;
    bool publishTandroStatus(const TandroLiveStatus& status) const;
    bool publishSkarnStatus(const SkarnLiveStatus& status) const;
    bool publishCalvoStatus(const CalvoLiveStatus& status, bool notifyPeers = true) const;
    bool publishOstrikStatus(const OstrikLiveStatus& status, bool notifyPeers = true) const;
    bool publishKestrinStatus(const KestrinLiveStatus& status, bool notifyPeers = true) const;
    bool publishZubrikStatus(const ZubrikLiveStatus& status, bool notifyPeers = true) const;

    // A status dated within `maxAgeSeconds` of `now` either way, from a writer still alive; else
    // none (also for a missing or unreadable file). Readers never change the files.
    std::optional<BrevikLiveStatus> readBrevikStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<TandroLiveStatus> readTandroStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<SkarnLiveStatus> readSkarnStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<CalvoLiveStatus> readCalvoStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<OstrikLiveStatus> readOstrikStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<KestrinLiveStatus> readKestrinStatus(TimePoint now, double maxAgeSeconds) const;
    std::optional<ZubrikLiveStatus> readZubrikStatus(TimePoint now, double maxAgeSeconds) const;
    // Deletes the sibling's status file; nothing for apps without one. Posts nothing.
    void clearStatus(VornSuiteApp app) const;

    bool publishLiveTile(const VornLiveActivityTile& tile, bool notifyPeers = true) const;
    void clearLiveTile(VornSuiteApp app) const;
    // The fresh tiles of every ".json" file (any letter case; hidden files skipped), highest
    // priority and then newest first.
    std::vector<VornLiveActivityTile> readLiveTiles(TimePoint now, double maxAgeSeconds) const;

    // The kernel's figures with a fresh Brevik status laid over them.
    VornVirtualMemorySummary readVirtualMemorySummary(
        TimePoint now, const VornKernelMemoryReader& kernel = VornKernelMemoryReader()) const;

    // Calls `handler` on the main loop after every update signal; keep the observation.
    [[nodiscard]] static VornSuiteBusSignal::Observation observeTelemetryUpdates(std::function<void()> handler);
    // Posts which window of the Zubrik sibling the Kestrin HUD hovers: the text as given, "none"
    // without one.
    static void postKestrinDockHoverTarget(const std::optional<std::string>& target);
    // The handler gets "mini" or "studio" (exactly), else none.
    [[nodiscard]] static VornSuiteBusSignal::Observation observeKestrinDockHover(
        std::function<void(std::optional<std::string>)> handler);

    // A signal-0 probe: the process exists (also when it belongs to another user).
    static bool isPIDAlive(std::int32_t pid);
    // "mini" or "studio": the first target that holds the dragged frame's centre or at least 22 %
    // of its area; none when neither does.
    static std::optional<std::string> detectDockDropTarget(const VornScreenRect& draggedFrame,
                                                           const std::optional<VornScreenRect>& miniTarget,
                                                           const std::optional<VornScreenRect>& studioTarget);

private:
    template <typename Record>
    bool publish(VornSuiteApp app, const Record& record, bool notifyPeers) const;
    template <typename Record, typename Reader>
    std::optional<Record> read(VornSuiteApp app, TimePoint now, double maxAgeSeconds, Reader&& fromJSON) const;
    std::filesystem::path liveTilesDirectory() const;

    std::optional<std::filesystem::path> baseDirectory_;
};

}  // namespace vorn
