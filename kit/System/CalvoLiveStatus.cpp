#include "kit/System/CalvoLiveStatus.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

CalvoLiveStatus CalvoLiveStatus::normalized() const {
    auto out = *this;
    out.masterVolume = std::max(std::min(masterVolume, 1.0), 0.0);
    return out;
}

bool CalvoLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

std::int64_t CalvoLiveStatus::activePlayingCount() const {
    return std::count_if(channels.begin(), channels.end(),
                         [](const auto& c) { return c.isPlayingAudio && !c.isMuted; });
}

std::int64_t CalvoLiveStatus::mutedCount() const {
    return std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.isMuted; });
}

nlohmann::json CalvoLiveStatus::toJSON() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& channel : channels) list.push_back(channel.toJSON());
    JsonObjectBuilder out;
    out.add("channels", std::move(list))
        .add("masterVolume", masterVolume)
        .add("outputDeviceName", outputDeviceName)
        .add("senderPID", senderPID)
        .add("timestamp", VornSuiteDate{timestamp}.text());
    return out.build();
}

JsonResult<CalvoLiveStatus> CalvoLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Calvo status: expected an object"});
    JsonFields f(value, "Calvo status");
    CalvoLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.masterVolume = f.required<double>("masterVolume");
    s.outputDeviceName = f.required<std::string>("outputDeviceName");
    s.channels = f.requiredList<CalvoAudioAppItem>("channels", CalvoAudioAppItem::fromJSON);
    return f.finish(std::move(s));
}

}  // namespace vorn
