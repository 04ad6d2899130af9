#include "kit/System/VornLiveActivityTile.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

VornLiveActivityTile VornLiveActivityTile::make(VornSuiteApp app, std::chrono::system_clock::time_point timestamp,
                                                std::int32_t senderPID, std::string titleEN, std::string titleTR,
                                                std::string primaryMetric, std::optional<std::string> secondaryMetric,
                                                std::optional<double> progress, std::optional<std::string> symbolName,
                                                Tone tone, std::int64_t priority) {
    if (progress) progress = std::isnan(*progress) ? 0.0 : std::clamp(*progress, 0.0, 1.0);
    return {app,
            timestamp,
            senderPID,
            std::move(titleEN),
            std::move(titleTR),
            std::move(primaryMetric),
            std::move(secondaryMetric),
            progress,
            symbolName ? std::move(*symbolName) : std::string(vorn::symbolName(app)),
            tone,
            priority};
}

bool VornLiveActivityTile::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

nlohmann::json VornLiveActivityTile::toJSON() const {
    JsonObjectBuilder out;
    out.add("app", suiteAppToJSON(app))
        .add("primaryMetric", primaryMetric)
        .add("priority", priority)
        .addIfPresent("progress", progress)
        .addIfPresent("secondaryMetric", secondaryMetric)
        .add("senderPID", senderPID)
        .add("symbolName", symbolName)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("titleEN", titleEN)
        .add("titleTR", titleTR)
        .add("tone", std::string(rawValue(tone)));
    return out.build();
}

JsonResult<VornLiveActivityTile> VornLiveActivityTile::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"live tile: expected an object"});
    JsonFields f(value, "live tile");
    VornLiveActivityTile t;
    t.app = f.required<VornSuiteApp>("app");
    t.timestamp = f.required<VornSuiteDate>("timestamp").value;
    t.senderPID = f.required<VornSuitePID>("senderPID").value;
    t.titleEN = f.required<std::string>("titleEN");
    t.titleTR = f.required<std::string>("titleTR");
    t.primaryMetric = f.required<std::string>("primaryMetric");
    t.secondaryMetric = f.optional<std::string>("secondaryMetric");
    t.progress = f.optional<double>("progress");
    t.symbolName = f.required<std::string>("symbolName");
    t.tone = f.required<Tone>("tone");
    t.priority = f.required<std::int64_t>("priority");
    return f.finish(std::move(t));
}

void VornLiveActivityTile::sortForDisplay(std::vector<VornLiveActivityTile>& tiles) {
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.timestamp > b.timestamp;
    });
}

}  // namespace vorn
