#pragma once

#include "app/ViewModels/KavoToastText.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// What the assistant's view model needs of the window around it besides the agent state: the
// interface language and a place for short notices. The workspace view model implements it.
class KavoAIChatHost {
public:
    virtual ~KavoAIChatHost() = default;
    virtual VornLanguage currentLanguage() const = 0;
    virtual void showChatToast(KavoToastText text, const std::string& symbol, bool isWarning) = 0;
};

}  // namespace vorn
