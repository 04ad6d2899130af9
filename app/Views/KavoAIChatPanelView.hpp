#pragma once

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/connection.h>

#include "kit/Cloud/VornAgentChatMessage.hpp"

namespace vorn {

class KavoWorkspaceViewModel;
class KavoAIChatViewModel;

// The assistant's side panel: the model and permission header, the quick actions, the
// conversation with the running turn's live steps, and the composer. It keeps no state of its
// own; every control calls one operation of the chat or the workspace view model.
class KavoAIChatPanelView : public Gtk::Box {
public:
    // Both view models outlive the panel.
    KavoAIChatPanelView(KavoWorkspaceViewModel& viewModel, KavoAIChatViewModel& chat);
    ~KavoAIChatPanelView() override;

    // For tests: the composer's text field and the button that sends or stops.
    Gtk::Entry& composerField() { return *composerField_; }
    Gtk::Button& sendOrStopButton() { return *sendOrStop_; }
    Gtk::Box& messageList() { return *messageList_; }

private:
    void rebuild();
    Gtk::Widget* makeHeader();
    Gtk::Widget* makeQuickActions();
    Gtk::Widget* makeMessageArea();
    Gtk::Widget* makeComposer();
    Gtk::Widget* makeContextRow();
    Gtk::Widget* makeBubble(const VornAgentChatMessage& message);
    Gtk::Widget* makeEmptyHint();
    Gtk::Widget* makeRunningCard();
    Gtk::Widget* makeSignInOffer();
    Gtk::Widget* makeStepRow(const VornAgentStepRecord& step);
    Gtk::Button* makeSmallButton(const std::string& text, std::function<void()> action);

    void refreshMessages(bool scrollToEnd);
    void refreshRunningState();
    void refreshHeader();
    void refreshSendButton();
    void refreshStatusDot();
    void scrollToLastMessage();
    void openAISettings();
    // A reply is the model's text: only its web and mail links are followed, never a file or
    // another program's scheme.
    void openReplyLink(const std::string& destination);

    KavoWorkspaceViewModel& viewModel_;
    KavoAIChatViewModel& chat_;
    std::vector<sigc::connection> connections_;
    sigc::connection pendingScroll_;

    Gtk::Label* modelName_ = nullptr;
    Gtk::Label* permissionBadge_ = nullptr;
    Gtk::Box* statusDot_ = nullptr;
    std::vector<Gtk::Button*> turnStarters_;  // disabled while a turn runs
    Gtk::ScrolledWindow* messageScroll_ = nullptr;
    Gtk::Box* messageList_ = nullptr;
    Gtk::Box* runningSteps_ = nullptr;
    Gtk::Entry* composerField_ = nullptr;
    Gtk::Button* sendOrStop_ = nullptr;
    std::size_t shownMessageCount_ = 0;
};

}  // namespace vorn
