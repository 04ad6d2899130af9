#pragma once

#include <memory>

#include <gtkmm/label.h>

#include "app/Views/KavoSettingsTabView.hpp"

namespace vorn {

class KavoAgentBrowserHealth;

// How the assistant and outside agents may work with the pages: the place of the unified AI
// settings card, the permission mode, the Control API with its listener's state and port, links in
// the agent browser, the MCP registration and the agent browser's check, run each time the tab shows.
class KavoSettingsAIAgentTab : public KavoSettingsTabView {
public:
    KavoSettingsAIAgentTab(KavoWorkspaceViewModel& viewModel, KavoAgentBrowserHealth& agentBrowser);

    // Where the unified AI settings card goes once it exists.
    Gtk::Box& aiSettingsCardSlot() { return cardSlot_; }

private:
    void build() override;
    // The view model restarts the listener after it published the settings, so the state is read a
    // turn later.
    void settingsChanged() override;
    Gtk::Widget* agentCard();
    Gtk::Widget* headingRow();
    Gtk::Widget* buttonRow();
    void checkAgentBrowser();
    void showListener();
    void showAgentBrowser();

    KavoAgentBrowserHealth& agentBrowser_;
    bool agentBrowserConnected_ = false;
    Gtk::Box cardSlot_{Gtk::Orientation::VERTICAL};
    Gtk::Widget* listenerDot_ = nullptr;
    Gtk::Label* listenerLabel_ = nullptr;
    Gtk::Widget* browserDot_ = nullptr;
    Gtk::Label* browserLabel_ = nullptr;
    // Answers of a check that come after the tab has gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
