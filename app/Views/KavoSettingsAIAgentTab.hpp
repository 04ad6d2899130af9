#pragma once

#include <memory>

#include <gtkmm/label.h>

#include "app/Interfaces/KavoAgentBrowserHealth.hpp"
#include "app/ViewModels/Contracts/KavoAssistantChat.hpp"
#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "app/Views/KavoSettingsTabView.hpp"

namespace vorn {

class VornAIModelCatalogStore;
class VornAIUnifiedSettingsCard;
class VornCreditsAccountStore;

// How the assistant and outside agents may work with the pages: the unified AI settings card on
// the stored AI configuration and the assistant's own key, the permission mode, the Control API with its listener's
// state and port, links in the agent browser, the MCP registration and the agent browser's check, run each time the tab
// shows.
class KavoSettingsAIAgentTab : public KavoSettingsTabView {
public:
    // The AI card edits the key of `assistant`'s chat.
    KavoSettingsAIAgentTab(const KavoSettingsEditing& settings, KavoAssistantChat& assistant,
                           KavoAgentBrowserHealth& agentBrowser, std::shared_ptr<VornAIModelCatalogStore> modelCatalog,
                           std::shared_ptr<VornCreditsAccountStore> credits);

    // None while the assistant is a stand-in without a keyring.
    VornAIUnifiedSettingsCard* aiSettingsCard() { return aiCard_; }

private:
    void build() override;
    // The view model restarts the listener after it published the settings, so the state is read a
    // turn later.
    void settingsChanged() override;
    // The card lives as long as the tab, so its open sections survive the redraw of a language change.
    void makeAISettingsCard(KavoAssistantChat& assistant, std::shared_ptr<VornAIModelCatalogStore> modelCatalog,
                            std::shared_ptr<VornCreditsAccountStore> credits);
    Gtk::Widget* agentCard();
    Gtk::Widget* headingRow();
    Gtk::Widget* controlAPISwitch();
    // The switch's title, naming the address the port setting gives.
    std::string controlAPISwitchTitle() const;
    Gtk::Widget* buttonRow();
    void checkAgentBrowser();
    void showListener();
    void showAgentBrowser();

    KavoAgentBrowserHealth& agentBrowser_;
    KavoAgentBrowserHealth::Answer agentBrowserConnected_ = false;
    Gtk::Box cardSlot_{Gtk::Orientation::VERTICAL};
    VornAIUnifiedSettingsCard* aiCard_ = nullptr;
    Gtk::Widget* listenerDot_ = nullptr;
    Gtk::Label* listenerLabel_ = nullptr;
    Gtk::Widget* browserDot_ = nullptr;
    Gtk::Label* browserLabel_ = nullptr;
    // Answers of a check that come after the tab has gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
