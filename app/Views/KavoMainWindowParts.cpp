#include "app/Views/KavoMainWindowParts.hpp"

#include <gtkmm/box.h>

#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/Views/KavoAIChatPanelView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

Gtk::Widget* KavoMainWindowParts::makeAIChatPanel(const KavoAssistantPanelHost& host) {
    // The application's chat is the full view model; a stand-in chat of a test gets the placeholder.
    if (auto* chat = dynamic_cast<KavoAIChatViewModel*>(&host.chat.aiChatControl()))
        return Gtk::make_managed<KavoAIChatPanelView>(host, *chat);
    auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    panel->set_valign(Gtk::Align::CENTER);
    panel->append(*KavoViewKit::symbol("sparkles", 26, "vorn-accent"));
    panel->append(*KavoViewKit::label(vornText("AI Chat", "AI Asistan", host.settings.language.get()),
                                      "kavo-chat-placeholder-title"));
    return panel;
}

}  // namespace vorn
