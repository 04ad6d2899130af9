#include "kit/System/ZubrikLiveStatus.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

ZubrikLiveStatus ZubrikLiveStatus::normalized() const {
    auto out = *this;
    for (auto* count : {&out.openTodayCount, &out.completedTodayCount, &out.overdueCount, &out.inProgressCount,
                        &out.plannedMinutesToday})
        *count = std::max<std::int64_t>(*count, 0);
    out.dailyCapacityMinutes = std::max<std::int64_t>(dailyCapacityMinutes, 30);
    out.nextBestTaskMinutes = std::max<std::int64_t>(nextBestTaskMinutes, 5);
    return out;
}

bool ZubrikLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

nlohmann::json ZubrikLiveStatus::toJSON() const {
    auto frame = [](const std::optional<VornScreenRect>& r) { return r ? std::optional(r->toJSON()) : std::nullopt; };
    JsonObjectBuilder out;
    out.add("completedTodayCount", completedTodayCount)
        .add("dailyCapacityMinutes", dailyCapacityMinutes)
        .add("inProgressCount", inProgressCount)
        .add("isKestrinDockedInside", isKestrinDockedInside)
        .addIfPresent("miniPanelFrame", frame(miniPanelFrame))
        .addIfPresent("nextBestTaskID", nextBestTaskID)
        .add("nextBestTaskMinutes", nextBestTaskMinutes)
        .addIfPresent("nextBestTaskTitle", nextBestTaskTitle)
        .add("openTodayCount", openTodayCount)
        .add("overdueCount", overdueCount)
        .add("plannedMinutesToday", plannedMinutesToday)
        .add("senderPID", senderPID)
        .addIfPresent("studioWindowFrame", frame(studioWindowFrame))
        .add("timestamp", VornSuiteDate{timestamp}.text());
    return out.build();
}

JsonResult<ZubrikLiveStatus> ZubrikLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Zubrik status: expected an object"});
    JsonFields f(value, "Zubrik status");
    const ZubrikLiveStatus d;
    ZubrikLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.openTodayCount = f.value("openTodayCount", d.openTodayCount);
    s.completedTodayCount = f.value("completedTodayCount", d.completedTodayCount);
    s.overdueCount = f.value("overdueCount", d.overdueCount);
    s.inProgressCount = f.value("inProgressCount", d.inProgressCount);
    s.plannedMinutesToday = f.value("plannedMinutesToday", d.plannedMinutesToday);
    s.dailyCapacityMinutes = f.value("dailyCapacityMinutes", d.dailyCapacityMinutes);
    s.nextBestTaskID = f.optional<std::string>("nextBestTaskID");
    s.nextBestTaskTitle = f.optional<std::string>("nextBestTaskTitle");
    s.nextBestTaskMinutes = f.value("nextBestTaskMinutes", d.nextBestTaskMinutes);
    s.miniPanelFrame = f.optionalObject<VornScreenRect>("miniPanelFrame", VornScreenRect::fromJSON);
    s.studioWindowFrame = f.optionalObject<VornScreenRect>("studioWindowFrame", VornScreenRect::fromJSON);
    s.isKestrinDockedInside = f.value("isKestrinDockedInside", d.isKestrinDockedInside);
    return f.finish(s.normalized());
}

}  // namespace vorn
