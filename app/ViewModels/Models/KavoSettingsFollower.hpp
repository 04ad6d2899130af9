#pragma once

#include "core/Models/KavoSettings.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <functional>
#include <utility>

namespace vorn {

// One value of the settings, followed by the part it switches: `apply` runs at once with the value the
// record holds, then whenever a change of the record changes that value, whether the settings commands
// made it or a reload after another program wrote the file. Held by the part's owner; it stops when it goes.
template <typename Value>
class KavoSettingsFollower {
public:
    KavoSettingsFollower(const Published<KavoSettings>& settings, std::function<Value(const KavoSettings&)> read,
                         std::function<void(const Value&)> apply)
        : read_(std::move(read)), apply_(std::move(apply)), applied_(read_(settings.get())) {
        apply_(Value(applied_));
        connection_ = settings.signalChanged().connect([this](const KavoSettings& now) { follow(now); });
    }
    KavoSettingsFollower(const KavoSettingsFollower&) = delete;
    KavoSettingsFollower& operator=(const KavoSettingsFollower&) = delete;

    // The value applied last.
    const Value& applied() const { return applied_; }

private:
    void follow(const KavoSettings& settings) {
        Value now = read_(settings);
        if (now == applied_) return;
        // Kept before applying, so a change that applying brings about compares with it.
        applied_ = now;
        apply_(now);
    }

    std::function<Value(const KavoSettings&)> read_;
    std::function<void(const Value&)> apply_;
    Value applied_;
    ScopedConnection connection_;
};

}  // namespace vorn
