#include "kit/Cloud/VornKeychainStore.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::string VornKeychainError::localizedDescription(VornLanguage language) const {
    // The keyring's own message is outside content and stays untranslated.
    return vornText("Could not save the secret in the keyring: " + message,
                    "Gizli bilgi anahtarlığa kaydedilemedi: " + message, language);
}

}  // namespace vorn
