#pragma once

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// A frame on screen: origin and size. Only `normalized` clamps; a file's values stay as they are.
struct VornScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // A negative or not-a-number width or height becomes 0; the origin is kept.
    VornScreenRect normalized() const;
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    nlohmann::json toJSON() const;
    static JsonResult<VornScreenRect> fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const VornScreenRect&) const = default;
};

}  // namespace vorn
