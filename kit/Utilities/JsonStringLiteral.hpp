#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Turns any caller text into a complete JavaScript string literal (quotes included) that no
// input can end early: JSON escaping, plus U+2028/U+2029 and "<" escaped so the literal also
// survives older parsers and an HTML script element. Invalid UTF-8 becomes U+FFFD.
std::string jsonStringLiteral(std::string_view text);

}  // namespace vorn
