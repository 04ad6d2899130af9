#include "kit/System/OstrikLiveStatus.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {
namespace {

double atLeastZero(double v) { return std::isnan(v) || v < 0 ? 0 : v; }

}  // namespace

OstrikLiveStatus OstrikLiveStatus::normalized() const {
    auto out = *this;
    out.elapsedSeconds = atLeastZero(elapsedSeconds);
    out.durationSeconds = atLeastZero(durationSeconds);
    out.volume = std::min(atLeastZero(volume), 1.0);
    return out;
}

bool OstrikLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

double OstrikLiveStatus::progress() const {
    if (!(durationSeconds > 0)) return 0;
    const double share = elapsedSeconds / durationSeconds;
    if (!(share >= 0)) return 0;
    return std::min(share, 1.0);
}

nlohmann::json OstrikLiveStatus::toJSON() const {
    JsonObjectBuilder out;
    out.add("album", album)
        .add("artist", artist)
        .add("durationSeconds", durationSeconds)
        .add("elapsedSeconds", elapsedSeconds)
        .add("isPlaying", isPlaying)
        .add("qualityBadge", qualityBadge)
        .add("senderPID", senderPID)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("title", title)
        .add("volume", volume);
    return out.build();
}

JsonResult<OstrikLiveStatus> OstrikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Ostrik status: expected an object"});
    JsonFields f(value, "Ostrik status");
    OstrikLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.title = f.required<std::string>("title");
    s.artist = f.required<std::string>("artist");
    s.album = f.required<std::string>("album");
    s.qualityBadge = f.required<std::string>("qualityBadge");
    s.isPlaying = f.required<bool>("isPlaying");
    s.elapsedSeconds = f.required<double>("elapsedSeconds");
    s.durationSeconds = f.required<double>("durationSeconds");
    s.volume = f.required<double>("volume");
    return f.finish(std::move(s));
}

}  // namespace vorn
