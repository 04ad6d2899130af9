#pragma once

#include "app/ViewModels/Contracts/KavoAISettingsOpening.hpp"
#include "app/ViewModels/Contracts/KavoAssistantChat.hpp"
#include "app/ViewModels/Contracts/KavoServicePages.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"

namespace vorn {

// What the assistant's panel and its messages read and do around the chat: the selected service the
// replies are for and the settings the header shows, read-only, the chat, and the page
// commands that open the answers' links. The workspace makes it.
struct KavoAssistantPanelHost {
    const KavoSelectionModel& selection;
    const KavoSettingsModel& settings;
    KavoAssistantChat& chat;
    KavoAISettingsOpening& aiSettings;
    KavoServicePages& pages;
};

}  // namespace vorn
