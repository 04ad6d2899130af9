/*
 * Converts the mixer status to and from JSON through one field list and answers questions about
 * its channels. The counts are worked out from `channels` at each call, so they follow the list
 * without being stored or sent.
 */
#include "kit/System/CalvoLiveStatus.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.required("masterVolume", s.masterVolume);
    fields.required("outputDeviceName", s.outputDeviceName);
    fields.required("channels", s.channels);
};

}  // namespace

// Limits the master volume alone. The channels are copied unchanged; their limits are in
// `CalvoAudioAppItem::normalized()`.
CalvoLiveStatus CalvoLiveStatus::normalized() const {
    auto out = *this;
    out.masterVolume = std::max(std::min(masterVolume, 1.0), 0.0);
    return out;
}

bool CalvoLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

// With one channel playing, one playing but muted and one silent, this gives 1.
std::int64_t CalvoLiveStatus::activePlayingCount() const {
    return std::count_if(channels.begin(), channels.end(),
                         [](const auto& c) { return c.isPlayingAudio && !c.isMuted; });
}

// Counts muted channels whether they play or not, so the two counts need not add up to the number
// of channels.
std::int64_t CalvoLiveStatus::mutedCount() const {
    return std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.isMuted; });
}

JsonResult<CalvoLiveStatus> CalvoLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Calvo status: expected an object"});
    return readJsonFields(value, "Calvo status", CalvoLiveStatus{}, recordFields);
}

nlohmann::json CalvoLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
