#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "kit/Localization/VornCount.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Every visible text passes through here: English and Turkish written in code, the other
// languages from the catalogs (keyed by the English text, or by `key` where one is given).
std::string vornText(std::string_view en, std::string_view tr, VornLanguage language);
std::string vornText(std::string_view en, std::string_view tr, std::string_view key, VornLanguage language);

// A text that counts: {0}, {1}, … in `en` and `tr` stand for the counts, each written by the language's
// number format, and a catalog's translation may choose its words by them (ICU plural forms).
std::string vornCountText(std::string_view en, std::string_view tr, std::initializer_list<VornCount> counts,
                          VornLanguage language);

}  // namespace vorn
