#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <string>

namespace vorn {

// What the settings sheet around its tabs reads and does: the tab it opens on, closing it, and the
// log its version tab shows. The workspace's `KavoPresentationCommands` implements it.
class KavoSettingsSheetHost {
public:
    virtual ~KavoSettingsSheetHost() = default;

    virtual const Published<std::string>& settingsInitialTab() const = 0;
    virtual VornAppLogger& logger() = 0;
    virtual void dismissSettings() = 0;
};

}  // namespace vorn
