/*
 * Reads and writes the player's status record as JSON and derives bounded values from it. One
 * field list, recordFields, serves both directions, so a key changed there changes for reading and
 * writing alike. Reading leaves out-of-range numbers as sent; normalized() gives a corrected copy,
 * while progress() guards its own result and works on raw records too.
 */
#include "kit/System/OstrikLiveStatus.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// The NaN test is needed because NaN < 0 is false, so a NaN would otherwise pass through.
double atLeastZero(double v) { return std::isnan(v) || v < 0 ? 0 : v; }

constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.required("title", s.title);
    fields.required("artist", s.artist);
    fields.required("album", s.album);
    fields.required("qualityBadge", s.qualityBadge);
    fields.required("isPlaying", s.isPlaying);
    fields.required("elapsedSeconds", s.elapsedSeconds);
    fields.required("durationSeconds", s.durationSeconds);
    fields.required("volume", s.volume);
};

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
    // The negated comparison also catches a NaN length, which `durationSeconds <= 0` would let
    // through.
    if (!(durationSeconds > 0)) return 0;
    const double share = elapsedSeconds / durationSeconds;
    // Catches a negative elapsed time and NaN, such as infinity over infinity. 90 of 60 seconds
    // gives 1.5, which the last line cuts to 1.
    if (!(share >= 0)) return 0;
    return std::min(share, 1.0);
}

JsonResult<OstrikLiveStatus> OstrikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Ostrik status: expected an object"});
    return readJsonFields(value, "Ostrik status", OstrikLiveStatus{}, recordFields);
}

nlohmann::json OstrikLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
