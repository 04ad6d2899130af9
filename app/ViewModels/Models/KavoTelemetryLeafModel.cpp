#include "app/ViewModels/Models/KavoTelemetryLeafModel.hpp"

namespace vorn {
void KavoTelemetryLeafModel::publishIfMoved(OwnedPublished<std::uint64_t, KavoTelemetryLeafModel>& figure,
                                            std::uint64_t reading) {
    const std::uint64_t old = figure.get();
    const auto difference = static_cast<std::int64_t>(reading) - static_cast<std::int64_t>(old);
    if (old != 0 && difference >= -KavoTelemetryLeafModel::unchangedWithinBytes &&
        difference <= KavoTelemetryLeafModel::unchangedWithinBytes)
        return;
    figure.set(reading);
}

KavoTelemetryLeafModel::KavoTelemetryLeafModel(const KavoProcessMemorySource& source, Scheduler& scheduler)
    : source_(source), scheduler_(scheduler) {}

void KavoTelemetryLeafModel::startSampling() {
    if (isSampling.get()) return;
    isSampling.set(true);
    sampleOnce();
    // The handle is the model's own, so no tick outlives it.
    timer_ = scheduler_.every(interval, [this] { sampleOnce(); });
}

void KavoTelemetryLeafModel::stopSampling() {
    timer_.cancel();
    isSampling.set(false);
}

void KavoTelemetryLeafModel::sampleOnce() {
    publishIfMoved(hostMemoryBytes, source_.hostResidentBytes());
    publishIfMoved(webProcessesMemoryBytes, source_.webProcessesBytes());
}

}  // namespace vorn
