/*
 * Subscribes a handler to the data-changed signal whose name the command-line bridge gives for
 * vornKavo, and returns the subscription wrapped in an object the caller owns, which holds the bus
 * observation until it is destroyed.
 */
#include "platform/KavoSuiteDataChangedSource.hpp"

#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"

namespace vorn {
namespace {

class SuiteObservation final : public KavoObservation {
public:
    explicit SuiteObservation(VornSuiteBusSignal::Observation observation) : observation_(std::move(observation)) {}

private:
    VornSuiteBusSignal::Observation observation_;
};

}  // namespace

std::unique_ptr<KavoObservation> KavoSuiteDataChangedSource::observe(std::function<void()> handler) {
    return std::make_unique<SuiteObservation>(VornSuiteBusSignal::observe(
        VornSuiteCLIBridge::dataChangedNotificationName(VornSuiteApp::vornKavo), std::move(handler)));
}

}  // namespace vorn
