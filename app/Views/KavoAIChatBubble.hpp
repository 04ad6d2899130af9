#pragma once

#include <functional>
#include <string>

#include <gtkmm/box.h>

#include "app/Views/KavoAIChatMessageText.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// One message of the assistant conversation: the steps its turn took, its text (a reply's inline
// Markdown styled, its links followed), and under a reply the Copy and Insert as Draft buttons.
class KavoAIChatBubble : public Gtk::Box {
public:
    struct Actions {
        std::function<void(const std::string& text)> copy;
        std::function<void(const std::string& text)> insert;
        KavoAIChatMessageText::OpenLink openLink;
        std::function<void()> openAISettings;
    };
    // What a bubble offers besides its message.
    struct Offers {
        bool insert = false;  // a service is selected, so a reply can go into its message box
        bool signIn = false;  // the message asks the user to sign in or choose another provider

        bool operator==(const Offers&) const = default;
    };

    KavoAIChatBubble(const VornAgentChatMessage& message, VornLanguage language, Offers offers, const Actions& actions);

    // The message as shown, and what the bubble offers with it.
    const VornAgentChatMessage& message() const { return message_; }
    const Offers& offers() const { return offers_; }

private:
    void appendSignInOffer(VornLanguage language, const Actions& actions);
    void appendActions(VornLanguage language, const Actions& actions);

    const VornAgentChatMessage message_;
    const Offers offers_;
};

}  // namespace vorn
