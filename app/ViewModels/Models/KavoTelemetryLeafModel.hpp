#pragma once

#include <chrono>
#include <cstdint>

#include "app/Interfaces/KavoProcessMemorySource.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// The application's memory figures for the settings, sampled only while somebody shows them:
// every 3 seconds between start and stop. A figure that moved by 256 KiB or less since the last
// published one is not published again, so an idle application causes no redraws; the first
// sample, and any sample after a failed (zero) reading, always is.
class KavoTelemetryLeafModel {
public:
    static constexpr std::int64_t unchangedWithinBytes = 262'144;
    static constexpr std::chrono::milliseconds interval{3000};

    // Source and scheduler outlive the model.
    KavoTelemetryLeafModel(const KavoProcessMemorySource& source, Scheduler& scheduler);

    // The application process's resident size.
    OwnedPublished<std::uint64_t, KavoTelemetryLeafModel> hostMemoryBytes{0};
    // Its web processes together.
    OwnedPublished<std::uint64_t, KavoTelemetryLeafModel> webProcessesMemoryBytes{0};
    OwnedPublished<bool, KavoTelemetryLeafModel> isSampling{false};

    // Samples at once, then on every tick; starting again while sampling changes nothing.
    void startSampling();
    void stopSampling();
    void sampleOnce();

private:
    static void publishIfMoved(OwnedPublished<std::uint64_t, KavoTelemetryLeafModel>& figure, std::uint64_t reading);

    const KavoProcessMemorySource& source_;
    Scheduler& scheduler_;
    TimerHandle timer_;
};

}  // namespace vorn
