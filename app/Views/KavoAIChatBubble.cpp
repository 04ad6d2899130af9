/*
 * Builds the widgets of one message from top to bottom: steps, framed text, the offer to sign in,
 * then the buttons. All of it happens in the constructor, and the message and offers are const, so
 * a change to either calls for a new bubble. The message list compares `message()` and `offers()`
 * with the current ones to find out when that is.
 */
#include "app/Views/KavoAIChatBubble.hpp"

#include "app/Views/KavoAIChatLook.hpp"
#include "app/Views/KavoAIChatStepRow.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using Look = KavoAIChatLook;

}  // namespace

KavoAIChatBubble::KavoAIChatBubble(const VornAgentChatMessage& message, VornLanguage language, Offers offers,
                                   const Actions& actions)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 5), message_(message), offers_(offers) {
    const bool mine = message.role == VornAgentChatMessage::Role::user;
    // A wrapping text view asks for no width of its own, so the bubble takes the panel's width.
    set_halign(Gtk::Align::FILL);

    // Without this check a message with no steps would still get an empty column, and the box's
    // spacing of 5 above its text.
    if (!message.steps.empty()) {
        auto* steps = Look::column(3);
        for (const auto& step : message.steps) steps->append(*Gtk::make_managed<KavoAIChatStepRow>(step));
        steps->add_css_class("kavo-chat-bubble-steps");
        append(*steps);
    }

    // An error takes the warning colour whoever the message is from, so it is tested before
    // `mine`.
    const char* textColour = message.isError ? "vorn-warning" : mine ? "kavo-chat-mine-text" : "vorn-text-primary";
    // The second argument is true just for a reply that is not an error; the user's own text and
    // errors pass false.
    auto* text = Gtk::make_managed<KavoAIChatMessageText>(message.text, !mine && !message.isError, textColour,
                                                          Look::accent(), actions.openLink);
    auto* frame = Look::column(0);
    frame->append(*text);
    frame->add_css_class("kavo-chat-bubble");
    if (message.isError) frame->add_css_class("error");
    if (mine) frame->add_css_class("mine");
    append(*frame);
    if (offers.signIn) appendSignInOffer(language, actions);

    // A reply with steps but blank text has nothing to copy or insert, so it gets no buttons.
    if (!mine && !message.isError && !UnicodeText::trimmed(message.text).empty()) appendActions(language, actions);
}

// The settings' AI card, where the user signs in to the credits account or picks another provider.
void KavoAIChatBubble::appendSignInOffer(VornLanguage language, const Actions& actions) {
    auto* content = Look::row(5);
    content->append(*KavoViewKit::symbol("key.fill", 10, "vorn-accent"));
    content->append(*KavoViewKit::label(
        vornText("Sign In or Choose Provider", "Giriş Yap veya Sağlayıcı Seç", language), "kavo-chat-sign-in-text"));
    content->add_css_class("kavo-chat-sign-in-button");
    auto* button = Look::plainButton(*content, actions.openAISettings);
    button->set_halign(Gtk::Align::START);
    append(*button);
}

void KavoAIChatBubble::appendActions(VornLanguage language, const Actions& actions) {
    auto* buttons = Look::row(8);
    buttons->add_css_class("kavo-chat-bubble-actions");
    auto* copyContent = Look::row(4);
    copyContent->append(*KavoViewKit::symbol("doc.on.doc", 10, "vorn-text-secondary"));
    copyContent->append(*KavoViewKit::label(vornText("Copy", "Kopyala", language), "kavo-chat-copy-text"));
    // The click comes long after `actions` may be gone, so the callback and the text are captured
    // by value. What is copied is the message's source text, Markdown marks included.
    buttons->append(*Look::plainButton(*copyContent, [copy = actions.copy, text = message_.text] { copy(text); }));
    // Read once while building: when a service becomes selected later, the button appears through
    // a new bubble.
    if (offers_.insert) {
        auto* insertContent = Look::row(4);
        insertContent->append(*KavoViewKit::symbol("text.insert", 10, "vorn-accent"));
        insertContent->append(
            *KavoViewKit::label(vornText("Insert as Draft", "Mesaj Kutusuna Yaz", language), "kavo-chat-insert-text"));
        buttons->append(
            *Look::plainButton(*insertContent, [insert = actions.insert, text = message_.text] { insert(text); }));
    }
    // Keeps the buttons together at the start edge instead of stretching the row over the bubble's
    // full width.
    buttons->set_halign(Gtk::Align::START);
    append(*buttons);
}

}  // namespace vorn
