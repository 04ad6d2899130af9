#pragma once

#include <string>
#include <string_view>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Every visible text passes through here: English and Turkish written in code, the other
// languages from the catalogs (keyed by the English text, or by `key` where one is given).
std::string vornText(std::string_view en, std::string_view tr, VornLanguage language = VornLanguage::current());
std::string vornText(std::string_view en, std::string_view tr, std::string_view key, VornLanguage language);

}  // namespace vorn
