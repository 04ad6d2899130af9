/*
 * Converts one mixer channel to and from JSON through a shared field list, and limits its levels
 * on request. Reading and writing leave the numbers as they are; only `normalized()` changes them,
 * and it does so in a copy.
 */
#include "kit/System/CalvoAudioAppItem.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& item, auto& fields) {
    fields.required("id", item.id);
    fields.required("bundleID", item.bundleID);
    fields.required("appName", item.appName);
    fields.required("isPlayingAudio", item.isPlayingAudio);
    fields.required("isMuted", item.isMuted);
    fields.required("volume", item.volume);
    // The member is a float, so the JSON number is handled as a double.
    fields.required("rmsLevel", item.rmsLevel, readAs<double>);
};

}  // namespace

CalvoAudioAppItem CalvoAudioAppItem::normalized() const {
    auto out = *this;
    // A volume of 2.5 becomes 2.0 and -1 becomes 0; the level below has no upper limit.
    out.volume = std::max(std::min(volume, 2.0), 0.0);
    out.rmsLevel = std::max(rmsLevel, 0.0f);
    return out;
}

JsonResult<CalvoAudioAppItem> CalvoAudioAppItem::fromJSON(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(value, where, CalvoAudioAppItem{}, recordFields);
}

nlohmann::json CalvoAudioAppItem::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
