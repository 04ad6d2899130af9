/*
 * Words the failure for the user in English or Turkish; `systemMessage` plays no part in the text.
 */
#include "kit/System/BackgroundWorkError.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::string BackgroundWorkError::describe(VornLanguage language) const {
    return vornText("The system could not start this task. Close some programs and try again.",
                    "Sistem bu işi başlatamadı. Birkaç programı kapatıp yeniden deneyin.", language);
}

}  // namespace vorn
