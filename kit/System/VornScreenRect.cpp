/*
 * Converts a screen frame to and from a JSON object through one shared field list, and clamps
 * sizes only when asked.
 */
#include "kit/System/VornScreenRect.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

// Reading and writing both walk this list, so a field added here joins both directions, and as
// required.
constexpr auto recordFields = [](auto& rect, auto& fields) {
    fields.required("x", rect.x);
    fields.required("y", rect.y);
    fields.required("width", rect.width);
    fields.required("height", rect.height);
};

}  // namespace

VornScreenRect VornScreenRect::normalized() const {
    // NaN needs its own test because NaN < 0 is false; -5 becomes 0, while infinity passes
    // through.
    auto size = [](double v) { return std::isnan(v) || v < 0 ? 0.0 : v; };
    return {x, y, size(width), size(height)};
}

JsonResult<VornScreenRect> VornScreenRect::fromJSON(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(value, where, VornScreenRect{}, recordFields);
}

nlohmann::json VornScreenRect::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
