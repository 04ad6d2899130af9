#pragma once

#include <functional>
#include <string>

#include "kit/Localization/VornCount.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// A toast's words in any interface language, so a toast on screen follows a change of language.
using KavoToastText = std::function<std::string(VornLanguage)>;

// The English and Turkish pair, or a catalog's translation, in the language asked for.
KavoToastText toastWords(std::string english, std::string turkish);
// The same for a text that counts, its count standing for {0}.
KavoToastText toastCount(std::string english, std::string turkish, VornCount count);

}  // namespace vorn
