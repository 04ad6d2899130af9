#include "kit/System/VornScreenRect.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace vorn {

VornScreenRect VornScreenRect::normalized() const {
    auto size = [](double v) { return std::isnan(v) || v < 0 ? 0.0 : v; };
    return {x, y, size(width), size(height)};
}

nlohmann::json VornScreenRect::toJSON() const { return {{"x", x}, {"y", y}, {"width", width}, {"height", height}}; }

JsonResult<VornScreenRect> VornScreenRect::fromJSON(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(value, where);
    VornScreenRect r;
    r.x = f.required<double>("x");
    r.y = f.required<double>("y");
    r.width = f.required<double>("width");
    r.height = f.required<double>("height");
    return f.finish(r);
}

}  // namespace vorn
