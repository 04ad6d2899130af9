#pragma once

#include <functional>
#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// A toast's words in any interface language, so a toast on screen follows a change of language.
using KavoToastText = std::function<std::string(VornLanguage)>;

// The English and Turkish pair, or a catalog's translation, in the language asked for.
KavoToastText toastWords(std::string english, std::string turkish);

}  // namespace vorn
