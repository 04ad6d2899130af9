#pragma once

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/ViewModels/Needs/KavoAssistantPanelHost.hpp"
#include "app/Views/KavoAIChatComposerField.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoAIChatViewModel;
class KavoAIChatMessageList;

// The assistant's side panel: the model and permission header, the quick actions, the
// conversation with the running turn's live steps, and the composer. It keeps no state of its
// own; every control calls one operation of the chat or the workspace view model.
class KavoAIChatPanelView : public Gtk::Box {
public:
    // Both view models outlive the panel.
    KavoAIChatPanelView(const KavoAssistantPanelHost& host, KavoAIChatViewModel& chat);

    // For tests: the composer's text field, the button that sends or stops, and the conversation.
    KavoAIChatComposerField& composerField() { return composerField_; }
    Gtk::Button& sendOrStopButton() { return sendOrStop_; }
    KavoAIChatMessageList& messageList() { return *messageList_; }

private:
    // The texts of the language of the moment; the conversation and the composer's text stay.
    void showLanguage();
    Gtk::Widget* makeHeader();
    Gtk::Widget* makeQuickActions();
    void makeComposer();
    void showContextRow();
    Gtk::Button* makeSmallButton(const std::string& text, std::function<void()> action);

    void refreshRunningState();
    void refreshHeader();
    void refreshSendButton();
    void refreshStatusDot();
    void openAISettings();

    KavoAssistantPanelHost host_;
    KavoAIChatViewModel& chat_;
    std::vector<ScopedConnection> connections_;

    Gtk::Widget* header_ = nullptr;
    Gtk::Widget* quickActions_ = nullptr;
    Gtk::Label* modelName_ = nullptr;
    Gtk::Label* permissionBadge_ = nullptr;
    Gtk::Box* statusDot_ = nullptr;
    std::vector<Gtk::Button*> quickChips_;   // disabled while a turn runs
    std::vector<Gtk::Button*> toneButtons_;  // the same
    KavoAIChatMessageList* messageList_ = nullptr;
    Gtk::Box composer_{Gtk::Orientation::VERTICAL, 6};
    Gtk::Widget* contextRow_ = nullptr;
    KavoAIChatComposerField composerField_;
    Gtk::Button sendOrStop_;
};

}  // namespace vorn
