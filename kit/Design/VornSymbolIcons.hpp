#pragma once

#include <string>

namespace vorn {

// The design speaks in the names of a symbol set; this maps each name used here to a symbolic
// icon of the freedesktop icon themes, with a generic fallback so a symbol is always drawn.
std::string vornSymbolIconName(const std::string& symbolName);

}  // namespace vorn
