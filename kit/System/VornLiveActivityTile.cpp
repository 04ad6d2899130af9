/*
 * Builds, reads, writes and orders the small status cards that suite apps show for one another.
 * One shared field list drives both JSON directions, so reading and writing cannot drift apart.
 * Progress is brought into range only when a tile is made from parts; one read from JSON skips
 * that step.
 */
#include "kit/System/VornLiveActivityTile.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// The generic `t` takes a tile being filled as well as the const one toJSON() writes, so a key or
// reader changed here changes both.
constexpr auto recordFields = [](auto& t, auto& fields) {
    fields.required("app", t.app);
    fields.required("timestamp", t.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", t.senderPID, readAs<VornSuitePID>);
    fields.required("titleEN", t.titleEN);
    fields.required("titleTR", t.titleTR);
    fields.required("primaryMetric", t.primaryMetric);
    fields.optional("secondaryMetric", t.secondaryMetric);
    fields.optional("progress", t.progress);
    fields.required("symbolName", t.symbolName);
    fields.required("tone", t.tone);
    fields.required("priority", t.priority);
};

}  // namespace

VornLiveActivityTile VornLiveActivityTile::make(VornSuiteApp app, std::chrono::system_clock::time_point timestamp,
                                                std::int32_t senderPID, std::string titleEN, std::string titleTR,
                                                std::string primaryMetric, std::optional<std::string> secondaryMetric,
                                                std::optional<double> progress, std::optional<std::string> symbolName,
                                                Tone tone, std::int64_t priority) {
    // Not-a-number is tested first, since std::clamp would hand it back unchanged. 1.7 becomes 1.0
    // and -0.2 becomes 0.0; absent progress stays absent.
    if (progress) progress = std::isnan(*progress) ? 0.0 : std::clamp(*progress, 0.0, 1.0);
    // Values go in by position, in the order the struct declares its fields: swapping the two
    // titles would still compile. An empty symbol name that was given is kept.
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

JsonResult<VornLiveActivityTile> VornLiveActivityTile::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"live tile: expected an object"});
    return readJsonFields(value, "live tile", VornLiveActivityTile{}, recordFields);
}

nlohmann::json VornLiveActivityTile::toJSON() const { return writeJsonFields(*this, recordFields); }

void VornLiveActivityTile::sortForDisplay(std::vector<VornLiveActivityTile>& tiles) {
    // Priorities 1, 5, 5 with times 30, 10, 20 come out as 5 at 20, 5 at 10, 1 at 30.
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.timestamp > b.timestamp;
    });
}

}  // namespace vorn
