/*
 * Reads and writes the gateway's answer to a device sign-in start as JSON. One list of keys and
 * members serves both directions, so a key added there is parsed and written alike.
 */
#include "kit/Cloud/VornDeviceSignInStart.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& start, auto& fields) {
    fields.required("device_code", start.deviceCode);
    fields.required("user_code", start.userCode);
    fields.required("verification_uri", start.verificationURI);
    fields.required("verification_uri_complete", start.verificationURIComplete);
    fields.required("expires_in", start.expiresIn);
    fields.required("interval", start.interval);
};

}  // namespace

JsonResult<VornDeviceSignInStart> VornDeviceSignInStart::fromJSON(const nlohmann::json& json,
                                                                  const std::string& where) {
    // Anything but an object is refused before a key is looked up, with `where` leading the error
    // text.
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(json, where, VornDeviceSignInStart{}, recordFields);
}

nlohmann::json VornDeviceSignInStart::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
