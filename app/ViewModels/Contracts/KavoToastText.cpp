/*
 * Builds closures that own both texts and choose the wording only when called with a language.
 */
#include "app/ViewModels/Contracts/KavoToastText.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

KavoToastText toastWords(std::string english, std::string turkish) {
    return [english = std::move(english), turkish = std::move(turkish)](VornLanguage language) {
        return vornText(english, turkish, language);
    };
}

KavoToastText toastCount(std::string english, std::string turkish, VornCount count) {
    // The count is captured by value, because the closure is called after this function has
    // returned.
    return [english = std::move(english), turkish = std::move(turkish), count](VornLanguage language) {
        return vornCountText(english, turkish, {count}, language);
    };
}

}  // namespace vorn
