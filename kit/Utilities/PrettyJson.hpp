#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vorn {

// The store's file form: two-space indentation, one member per line, `"key" : value`, keys in
// ascending byte order, "/" written as "\/", empty containers as [] and {}, whole doubles without
// a fraction (1.0 is written 1) and no trailing newline. Text that is not valid UTF-8 is written
// with U+FFFD in place of the bad bytes, so every file written can be read back.
std::string prettyJSON(const nlohmann::json& value);

}  // namespace vorn
