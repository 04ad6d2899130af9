#include "app/Views/KavoAIChatBubble.hpp"

#include "app/Views/KavoAIChatLook.hpp"
#include "app/Views/KavoAIChatStepRow.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;
using Look = KavoAIChatLook;

}  // namespace

KavoAIChatBubble::KavoAIChatBubble(const VornAgentChatMessage& message, VornLanguage language, Offers offers,
                                   const Actions& actions)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 5), message_(message), offers_(offers) {
    const bool mine = message.role == VornAgentChatMessage::Role::user;
    // A wrapping text view asks for no width of its own, so the bubble takes the panel's width.
    set_halign(Gtk::Align::FILL);

    if (!message.steps.empty()) {
        auto* steps = Look::column(3);
        for (const auto& step : message.steps) steps->append(*Gtk::make_managed<KavoAIChatStepRow>(step));
        KavoViewKit::surface(*steps, VornColor::black(0.24), 8);
        Look::pad(*steps, 8, 5);
        append(*steps);
    }

    const auto textColour = message.isError ? T::warning : mine ? VornColor::black(0.92) : T::textPrimary;
    auto* text = Gtk::make_managed<KavoAIChatMessageText>(message.text, !mine && !message.isError, textColour,
                                                          Look::accent(), actions.openLink);
    auto* frame = Look::column(0);
    frame->append(*text);
    const auto fill = mine              ? Look::accent().withOpacity(0.92)
                      : message.isError ? T::warning.withOpacity(0.14)
                                        : T::surface2;
    KavoViewKit::surface(*frame, fill, 12, 1, mine ? VornColor::white(0) : T::borderSubtle);
    Look::pad(*frame, 11, 8);
    append(*frame);
    if (offers.signIn) appendSignInOffer(language, actions);

    if (!mine && !message.isError && !UnicodeText::trimmed(message.text).empty()) appendActions(language, actions);
}

// The settings' AI card, where the user signs in to the credits account or picks another provider.
void KavoAIChatBubble::appendSignInOffer(VornLanguage language, const Actions& actions) {
    auto* content = Look::row(5);
    content->append(*KavoViewKit::symbol("key.fill", 10, Look::accent()));
    content->append(*KavoViewKit::label(
        vornText("Sign In or Choose Provider", "Giriş Yap veya Sağlayıcı Seç", language), 10.5, 600, Look::accent()));
    KavoViewKit::surface(*content, Look::accent().withOpacity(0.15), 999);
    Look::pad(*content, 9, 4);
    auto* button = Look::plainButton(*content, actions.openAISettings);
    button->set_halign(Gtk::Align::START);
    append(*button);
}

void KavoAIChatBubble::appendActions(VornLanguage language, const Actions& actions) {
    auto* buttons = Look::row(8);
    Look::pad(*buttons, 4, 0);
    auto* copyContent = Look::row(4);
    copyContent->append(*KavoViewKit::symbol("doc.on.doc", 10, T::textSecondary));
    copyContent->append(*KavoViewKit::label(vornText("Copy", "Kopyala", language), 10, 500, T::textSecondary));
    buttons->append(*Look::plainButton(*copyContent, [copy = actions.copy, text = message_.text] { copy(text); }));
    if (offers_.insert) {
        auto* insertContent = Look::row(4);
        insertContent->append(*KavoViewKit::symbol("text.insert", 10, Look::accent()));
        insertContent->append(
            *KavoViewKit::label(vornText("Insert as Draft", "Mesaj Kutusuna Yaz", language), 10, 500, Look::accent()));
        buttons->append(
            *Look::plainButton(*insertContent, [insert = actions.insert, text = message_.text] { insert(text); }));
    }
    buttons->set_halign(Gtk::Align::START);
    append(*buttons);
}

}  // namespace vorn
