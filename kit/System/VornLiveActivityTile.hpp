#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// A small status card any suite app may publish about itself for the others to show.
struct VornLiveActivityTile {
    enum class Tone { neutral, active, success, warning, danger };

    VornSuiteApp app = VornSuiteApp::vornKavo;
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    std::string titleEN{};
    std::string titleTR{};
    std::string primaryMetric{};
    std::optional<std::string> secondaryMetric{};
    std::optional<double> progress{};  // 0 to 1 when made here; a file's value as it stands
    std::string symbolName{};
    Tone tone = Tone::neutral;
    std::int64_t priority = 0;  // higher comes first

    // A tile as a sender makes it: progress brought into 0...1 (not-a-number as 0), and the app's
    // own symbol when none is given.
    static VornLiveActivityTile make(VornSuiteApp app, std::chrono::system_clock::time_point timestamp,
                                     std::int32_t senderPID, std::string titleEN, std::string titleTR,
                                     std::string primaryMetric, std::optional<std::string> secondaryMetric,
                                     std::optional<double> progress, std::optional<std::string> symbolName, Tone tone,
                                     std::int64_t priority);

    // The tile's identity: its app's raw value.
    std::string_view id() const { return rawValue(app); }
    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;

    nlohmann::json toJSON() const;
    static JsonResult<VornLiveActivityTile> fromJSON(const nlohmann::json& value);

    // Higher priority first, then the newer; a stable sort keeps the rest in reading order.
    static void sortForDisplay(std::vector<VornLiveActivityTile>& tiles);

    bool operator==(const VornLiveActivityTile&) const = default;
};

template <>
struct EnumRawValues<VornLiveActivityTile::Tone> {
    static constexpr std::array<std::string_view, 5> names{"neutral", "active", "success", "warning", "danger"};
};

}  // namespace vorn
