#include "kit/System/VornHotkeyDescriptor.hpp"

#include <nlohmann/json.hpp>

namespace vorn {

nlohmann::json VornHotkeyDescriptor::toJSON() const {
    return {{"keyCode", keyCode}, {"carbonModifiers", carbonModifiers}};
}

JsonResult<VornHotkeyDescriptor> VornHotkeyDescriptor::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"hot key: expected an object"});
    JsonFields fields(value, "hot key");
    VornHotkeyDescriptor descriptor;
    descriptor.keyCode = fields.required<std::uint32_t>("keyCode");
    descriptor.carbonModifiers = fields.required<std::uint32_t>("carbonModifiers");
    return fields.finish(descriptor);
}

}  // namespace vorn
