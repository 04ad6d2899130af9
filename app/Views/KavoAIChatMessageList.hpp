#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "app/ViewModels/Needs/KavoAssistantPanelHost.hpp"
#include "app/Views/KavoAIChatBubble.hpp"
#include "app/Views/KavoReadingPlace.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoAIChatViewModel;
class KavoAIChatRunningCard;

// The assistant's conversation, scrolled: a bubble for each message, then the running turn's card,
// or the hint of an empty chat. A change builds only what it changes, and the reader keeps their
// place; a reader at the end follows the end, and a message the user sends brings them there.
class KavoAIChatMessageList : public Gtk::ScrolledWindow {
public:
    // Both view models outlive the list.
    KavoAIChatMessageList(const KavoAssistantPanelHost& host, KavoAIChatViewModel& chat);

    // For tests: the box of the rows.
    Gtk::Box& rows() { return rows_; }

private:
    void showLook();
    void showMessages();
    void showRunning();
    void showEmptyHint();
    KavoAIChatBubble::Offers offersFor(const VornAgentChatMessage& message) const;
    KavoAIChatBubble* makeBubble(const VornAgentChatMessage& message);
    // A reply is the model's text: only its web and mail links are followed, never a file or
    // another program's scheme.
    void openReplyLink(const std::string& destination);
    std::vector<KavoReadingPlace::Row> shownRows() const;

    KavoAssistantPanelHost host_;
    KavoAIChatViewModel& chat_;
    Gtk::Box rows_{Gtk::Orientation::VERTICAL, 10};
    KavoReadingPlace place_;
    Gtk::Widget* emptyHint_ = nullptr;
    std::vector<KavoAIChatBubble*> bubbles_;  // in the order of the messages
    KavoAIChatRunningCard* runningCard_ = nullptr;
    bool offersInsert_ = false;
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
