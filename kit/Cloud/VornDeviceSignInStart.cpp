#include "kit/Cloud/VornDeviceSignInStart.hpp"

namespace vorn {

JsonResult<VornDeviceSignInStart> VornDeviceSignInStart::fromJSON(const nlohmann::json& json,
                                                                  const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornDeviceSignInStart start;
    start.deviceCode = f.required<std::string>("device_code");
    start.userCode = f.required<std::string>("user_code");
    start.verificationURI = f.required<std::string>("verification_uri");
    start.verificationURIComplete = f.required<std::string>("verification_uri_complete");
    start.expiresIn = f.required<std::int64_t>("expires_in");
    start.interval = f.required<std::int64_t>("interval");
    return f.finish(std::move(start));
}

nlohmann::json VornDeviceSignInStart::toJSON() const {
    return JsonObjectBuilder()
        .add("device_code", deviceCode)
        .add("expires_in", expiresIn)
        .add("interval", interval)
        .add("user_code", userCode)
        .add("verification_uri", verificationURI)
        .add("verification_uri_complete", verificationURIComplete)
        .build();
}

}  // namespace vorn
