/*
 * Turns a live status record into JSON and back, and clamps its numbers to usable ranges. One
 * field list serves both directions, so each key is paired with its member in a single place.
 * Reading goes through that list and then the limits; writing puts out the values as they stand.
 */
#include "kit/System/ZubrikLiveStatus.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// A field added to the struct must be listed here too, or it is neither written nor read back. The
// generic parameter lets the same list take a record to fill or a const one to write.
constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.orDefault("openTodayCount", s.openTodayCount);
    fields.orDefault("completedTodayCount", s.completedTodayCount);
    fields.orDefault("overdueCount", s.overdueCount);
    fields.orDefault("inProgressCount", s.inProgressCount);
    fields.orDefault("plannedMinutesToday", s.plannedMinutesToday);
    fields.orDefault("dailyCapacityMinutes", s.dailyCapacityMinutes);
    fields.optional("nextBestTaskID", s.nextBestTaskID);
    fields.optional("nextBestTaskTitle", s.nextBestTaskTitle);
    fields.orDefault("nextBestTaskMinutes", s.nextBestTaskMinutes);
    fields.optional("miniPanelFrame", s.miniPanelFrame);
    fields.optional("studioWindowFrame", s.studioWindowFrame);
    fields.orDefault("isKestrinDockedInside", s.isKestrinDockedInside);
};

}  // namespace

ZubrikLiveStatus ZubrikLiveStatus::normalized() const {
    auto out = *this;
    for (auto* count : {&out.openTodayCount, &out.completedTodayCount, &out.overdueCount, &out.inProgressCount,
                        &out.plannedMinutesToday})
        *count = std::max<std::int64_t>(*count, 0);
    // A capacity of 10 becomes 30 and a next task of 0 minutes becomes 5, while an overdue count
    // of -3 became 0 above.
    out.dailyCapacityMinutes = std::max<std::int64_t>(dailyCapacityMinutes, 30);
    out.nextBestTaskMinutes = std::max<std::int64_t>(nextBestTaskMinutes, 5);
    return out;
}

bool ZubrikLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

JsonResult<ZubrikLiveStatus> ZubrikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Zubrik status: expected an object"});
    // The limits apply only to a successful read; map passes an error through unchanged.
    return readJsonFields(value, "Zubrik status", ZubrikLiveStatus{}, recordFields).map(&ZubrikLiveStatus::normalized);
}

nlohmann::json ZubrikLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
