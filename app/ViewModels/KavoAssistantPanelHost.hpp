#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Models/KavoURL.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <optional>

namespace vorn {

// What the assistant's panel and its messages read and do around the chat: the selected service
// the replies are for, the settings the header shows, the AI settings and links out of the
// answers. The workspace view model implements it.
class KavoAssistantPanelHost {
public:
    virtual ~KavoAssistantPanelHost() = default;

    virtual const Published<VornLanguage>& language() const = 0;
    virtual const Published<KavoSettings>& settings() const = 0;
    virtual const Published<std::optional<VornUUID>>& selectedServiceID() const = 0;
    virtual std::optional<KavoServiceInstance> selectedService() const = 0;
    virtual KavoAIChatControl& aiChatViewModel() = 0;

    // The settings sheet on its AI tab.
    virtual void showAISettings() = 0;
    virtual void openExternalURL(const KavoURL& url) = 0;
};

}  // namespace vorn
