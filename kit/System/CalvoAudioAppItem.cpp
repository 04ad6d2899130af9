#include "kit/System/CalvoAudioAppItem.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vorn {

CalvoAudioAppItem CalvoAudioAppItem::normalized() const {
    auto out = *this;
    out.volume = std::max(std::min(volume, 2.0), 0.0);
    out.rmsLevel = std::max(rmsLevel, 0.0f);
    return out;
}

nlohmann::json CalvoAudioAppItem::toJSON() const {
    JsonObjectBuilder out;
    out.add("appName", appName)
        .add("bundleID", bundleID)
        .add("id", id)
        .add("isMuted", isMuted)
        .add("isPlayingAudio", isPlayingAudio)
        .add("rmsLevel", rmsLevel)
        .add("volume", volume);
    return out.build();
}

JsonResult<CalvoAudioAppItem> CalvoAudioAppItem::fromJSON(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(value, where);
    CalvoAudioAppItem item;
    item.id = f.required<std::string>("id");
    item.bundleID = f.required<std::string>("bundleID");
    item.appName = f.required<std::string>("appName");
    item.isPlayingAudio = f.required<bool>("isPlayingAudio");
    item.isMuted = f.required<bool>("isMuted");
    item.volume = f.required<double>("volume");
    item.rmsLevel = static_cast<float>(f.required<double>("rmsLevel"));
    return f.finish(std::move(item));
}

}  // namespace vorn
