/*
 * Reads and writes a shortcut as JSON through one field list shared by both directions. The
 * modifier mask is carried as a plain number, so bits outside the named flags are not rejected
 * here.
 */
#include "kit/System/VornHotkeyDescriptor.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& descriptor, auto& fields) {
    fields.required("keyCode", descriptor.keyCode);
    fields.required("carbonModifiers", descriptor.carbonModifiers);
};

}  // namespace

JsonResult<VornHotkeyDescriptor> VornHotkeyDescriptor::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"hot key: expected an object"});
    return readJsonFields(value, "hot key", VornHotkeyDescriptor{}, recordFields);
}

nlohmann::json VornHotkeyDescriptor::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
