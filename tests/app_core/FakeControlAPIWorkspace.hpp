/*
 * Plays the workspace for Control API tests: the same object serves as the sleep service and as
 * the do-not-disturb control, and parts() bundles it with the published settings and services. A
 * test sets the state first, lets the API act on the parts, then reads calls or the settings. The
 * object has to outlive the parts, which refer back to it.
 */
#pragma once

// The settings and services the Control API reads, set by the test, and a record of the sleep and
// do-not-disturb it switches.

#include "app/ViewModels/Needs/KavoControlAPIWorkspace.hpp"

#include <functional>
#include <string>
#include <utility>

namespace vorn::test {

class FakeControlAPIWorkspace final : public KavoServiceSleep, public KavoDoNotDisturbControl {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    FakeControlAPIWorkspace() = default;
    explicit FakeControlAPIWorkspace(std::filesystem::path storeDirectory) : store(std::move(storeDirectory)) {}

    std::filesystem::path store = "/tmp/vorn-store";
    int resident = 0;
    std::vector<std::string> calls;  // "dnd on", "dnd flip", "snooze 30", "sleepInactive pinned", ...

    KavoControlAPIWorkspace parts() {
        return {.settings = settings_,
                .services = services_,
                .sleep = *this,
                .doNotDisturb = *this,
                .storeDirectory = store};
    }
    void changeSettings(const std::function<void(KavoSettings&)>& change) { settings_.modify(change); }
    void setServices(std::vector<KavoServiceInstance> services) { services_.set(std::move(services)); }

    int residentServiceCount() const override { return resident; }
    // The resident number is set by hand, apart from the list: three services with resident at 1
    // give 2 sleeping.
    int sleepingServiceCount() const override { return static_cast<int>(services_.get().size()) - resident; }
    void sleepService(const VornUUID&) override {}
    void wakeService(const KavoServiceInstance&) override {}
    void sleepInactiveServices(bool includePinned) override {
        calls.push_back(std::string("sleepInactive ") + (includePinned ? "pinned" : "unpinned"));
    }

    const Published<std::optional<TimePoint>>& dndSnoozeUntil() const override { return snoozeUntil_; }
    std::optional<std::string> dndSnoozeEndTimeFormatted() const override {
        // A fixed text, whatever the end is, so expected answers depend on neither clock nor time
        // zone.
        return snoozeUntil_.get() ? std::optional<std::string>("12:34") : std::nullopt;
    }
    void toggleDoNotDisturb(std::optional<bool> enabled) override {
        settings_.modify([&](KavoSettings& s) { s.doNotDisturb = enabled.value_or(!s.doNotDisturb); });
        // Any switch, flips included, ends a running snooze.
        snoozeUntil_.set(std::nullopt);
        // Records what was asked for, not the state it led to, so a flip stays distinct from an
        // explicit "on".
        calls.push_back("dnd " + std::string(enabled ? (*enabled ? "on" : "off") : "flip"));
    }
    void snoozeDoNotDisturb(int minutes) override {
        settings_.modify([](KavoSettings& s) { s.doNotDisturb = true; });
        // Counted from the clock's epoch rather than from now, so 30 gives the same end in each
        // run.
        snoozeUntil_.set(TimePoint(std::chrono::minutes(minutes)));
        calls.push_back("snooze " + std::to_string(minutes));
    }

private:
    OwnedPublished<KavoSettings, FakeControlAPIWorkspace> settings_;
    OwnedPublished<std::vector<KavoServiceInstance>, FakeControlAPIWorkspace> services_;
    OwnedPublished<std::optional<TimePoint>, FakeControlAPIWorkspace> snoozeUntil_;
};

}  // namespace vorn::test
