/*
 * Builds the assistant's panel from top to bottom and keeps it in step with the chat and the
 * host's settings. Clicks and typing go out to chat_ or host_, and the resulting changes come back
 * through the signals connected in the constructor, whose handlers call the show and refresh
 * methods. The make methods build widgets and store raw pointers to the parts that change, so they
 * must run before the refresh methods that write through those pointers. A language change
 * replaces the header, the chips and the context row, while the conversation and the composer's
 * field stay in place.
 */
#include "app/Views/KavoAIChatPanelView.hpp"

#include <fmt/format.h>

#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/ViewState/KavoAIChatPrompts.hpp"
#include "app/Views/KavoAIChatLook.hpp"
#include "app/Views/KavoAIChatMessageList.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornLeadingTrailingRow.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using Kit = KavoViewKit;
using Look = KavoAIChatLook;

std::string placeholder(VornLanguage language) {
    return vornText("Ask AI to summarize, translate, or draft…", "Özetle, çevir veya taslak yazdır…", language);
}

}  // namespace

// The widgets are all built and filled before any signal is connected, so a handler never meets a
// header_, messageList_ or status dot that is still null.
KavoAIChatPanelView::KavoAIChatPanelView(const KavoAssistantPanelHost& host, KavoAIChatViewModel& chat)
    : Gtk::Box(Gtk::Orientation::VERTICAL), host_(host), chat_(chat) {
    add_css_class("kavo-chat-panel");
    header_ = makeHeader();
    append(*header_);
    append(*Kit::divider(false, "kavo-separator"));
    quickActions_ = makeQuickActions();
    append(*quickActions_);
    append(*Kit::divider(false, "kavo-chat-actions-divider"));
    messageList_ = Gtk::make_managed<KavoAIChatMessageList>(host_, chat_);
    append(*messageList_);
    append(*Kit::divider(false, "kavo-separator"));
    makeComposer();
    append(composer_);
    // makeHeader leaves the model name and the permission badge blank and the dot without its
    // state; this fills them in. The next call sets whether the chips, the tone buttons and the
    // send button can be used, which matters when the panel is made while a turn is running.
    refreshHeader();
    refreshRunningState();

    connections_.push_back(host_.settings.language.signalChanged().connect([this](const auto&) { showLanguage(); }));
    connections_.push_back(host_.settings.settings.signalChanged().connect([this](const auto&) { refreshHeader(); }));
    connections_.push_back(
        host_.selection.selectedServiceID.signalChanged().connect([this](const auto&) { showContextRow(); }));
    connections_.push_back(chat_.running().signalChanged().connect([this](bool) { refreshRunningState(); }));
    // The field's own edits also pass through the draft, so the field is written only where its
    // text differs, as when the draft is changed from elsewhere. The send button is refreshed
    // either way, since it depends on whether the draft has text.
    connections_.push_back(chat_.draftPrompt().signalChanged().connect([this](const std::string& text) {
        if (composerField_.text() != text) composerField_.setText(text);
        refreshSendButton();
    }));
    connections_.push_back(chat_.sprandelConnected().signalChanged().connect([this](bool) { refreshStatusDot(); }));
    // Each time the panel comes on screen it asks the agent browser again.
    signal_map().connect([this] { chat_.refreshSprandelStatus(); });
}

// Each new widget goes in right after the one it replaces, and only then is the old one removed,
// because the old one marks the position. Removing it first would leave insert_child_after without
// a sibling to go by.
void KavoAIChatPanelView::showLanguage() {
    // This call already points modelName_, permissionBadge_ and statusDot_ at the new header's
    // widgets, which are blank until refreshHeader runs below.
    auto* header = makeHeader();
    insert_child_after(*header, *header_);
    remove(*header_);
    header_ = header;
    auto* quickActions = makeQuickActions();
    insert_child_after(*quickActions, *quickActions_);
    remove(*quickActions_);
    quickActions_ = quickActions;
    composerField_.setPlaceholder(placeholder(host_.settings.language.get()));
    showContextRow();
    refreshHeader();
    // The new chips start out enabled, so a language change in the middle of a turn has to disable
    // them again. This also puts the Stop tooltip into the new language.
    refreshRunningState();
}

// Returns a managed widget that has no parent yet; the caller places it. As a side effect it
// replaces the three pointers that refreshHeader and refreshStatusDot write through, so a call
// must be followed by refreshHeader.
Gtk::Widget* KavoAIChatPanelView::makeHeader() {
    const auto language = host_.settings.language.get();
    auto* header = Look::column(6);
    header->add_css_class("kavo-chat-header");

    auto* top = Look::row(7);
    top->append(*Kit::symbol("sparkles", 13, "vorn-accent"));
    top->append(*Kit::label(vornText("AI Assistant", "AI Asistan", language), "kavo-chat-panel-title"));
    top->append(*Look::spacer());
    auto* clear =
        Look::plainButton(*Kit::symbol("trash", 12, "vorn-text-secondary"), [this] { chat_.clearConversation(); });
    VornTooltip::set(*clear, vornText("Clear Chat", "Sohbeti Temizle", language));
    top->append(*clear);
    auto* settings = Look::plainButton(*Kit::symbol("slider.horizontal.3", 12.5, "vorn-text-secondary"),
                                       [this] { openAISettings(); });
    VornTooltip::set(*settings, vornText("AI & Model Settings", "AI & Model Ayarları", language));
    top->append(*settings);
    header->append(*top);

    auto* second = Look::row(6);
    auto* pillContent = Look::row(4);
    modelName_ = Kit::label("", "kavo-chat-model-name");
    modelName_->add_css_class("vorn-monospace");
    modelName_->set_ellipsize(Pango::EllipsizeMode::END);
    pillContent->append(*modelName_);
    pillContent->append(*Kit::symbol("chevron.down", 8, "vorn-accent"));
    pillContent->add_css_class("kavo-chat-model-pill");
    auto* pill = Look::plainButton(*pillContent, [this] { openAISettings(); });
    VornTooltip::set(*pill, vornText("Click to change AI model or provider",
                                     "AI modelini veya sağlayıcıyı değiştirmek için tıklayın", language));
    second->append(*pill);
    permissionBadge_ = Kit::label("", "kavo-chat-permission-badge");
    second->append(*permissionBadge_);
    second->append(*Look::spacer());
    statusDot_ = Gtk::make_managed<Gtk::Box>();
    // The box has no child to give it a size, so the request does; centring it keeps the row from
    // stretching the dot to its full height.
    statusDot_->set_size_request(7, 7);
    statusDot_->add_css_class("kavo-chat-status-dot");
    statusDot_->set_valign(Gtk::Align::CENTER);
    second->append(*statusDot_);
    header->append(*second);
    return header;
}

Gtk::Widget* KavoAIChatPanelView::makeQuickActions() {
    // Wider together than the drawer in every language: they wrap, so each shows whole.
    auto* chips = Gtk::make_managed<VornFlowBox>(6, 6);
    chips->add_css_class("kavo-chat-quick-actions");
    // The old chips are about to leave the panel, and refreshRunningState goes through this list,
    // so no pointer to them may stay in it.
    quickChips_.clear();
    for (const auto& action : KavoAIChatPrompts::quickActions(host_.settings.language.get())) {
        // The prompt is copied into the handler because the loop's reference to the action does
        // not last until the click. The handler checks for a running turn itself and does not rely
        // on the chip being disabled.
        auto* chip = makeSmallButton(action.title, [this, prompt = action.prompt] {
            if (!chat_.isRunning()) chat_.runPrompt(prompt);
        });
        quickChips_.push_back(chip);
        chips->append(*chip);
    }
    return chips;
}

Gtk::Button* KavoAIChatPanelView::makeSmallButton(const std::string& text, std::function<void()> action) {
    auto* title = Kit::label(text, "kavo-chat-small-button");
    return Look::plainButton(*title, std::move(action));
}

void KavoAIChatPanelView::makeComposer() {
    composer_.add_css_class("kavo-chat-composer-bar");
    auto* input = Look::row(8);
    composerField_.set_hexpand(true);
    composerField_.setPlaceholder(placeholder(host_.settings.language.get()));
    // The field takes over the existing draft before its change signal is connected, so this first
    // fill is not written back to the view model as if the user had typed it.
    composerField_.setText(chat_.draftPrompt().get());
    composerField_.signalChanged().connect([this] { chat_.setDraftPrompt(composerField_.text()); });
    // Submitting from the field only ever asks to send; stopping a turn is left to the button.
    composerField_.signalSubmit().connect([this] { chat_.sendDraft(); });
    input->append(composerField_);
    VornPlainButtonStyle::apply(sendOrStop_);
    // Beside the last line of a draft that takes several.
    sendOrStop_.set_valign(Gtk::Align::END);
    // One button has both roles, and the role is chosen from the chat's state at the moment of the
    // click, not from the icon on show. The return keeps a stop from going on to send the draft.
    sendOrStop_.signal_clicked().connect([this] {
        if (chat_.isRunning()) return chat_.stopRunning();
        chat_.sendDraft();
    });
    input->append(sendOrStop_);
    composer_.append(*input);
    showContextRow();
}

// The selected service's logo and name, with Formal and Friendly for a reply to it.
void KavoAIChatPanelView::showContextRow() {
    // The old row and the pointers to its buttons go first, before the early return below. With no
    // service selected the composer is then left with its input alone, and refreshRunningState has
    // no removed buttons to touch.
    if (contextRow_) composer_.remove(*contextRow_);
    contextRow_ = nullptr;
    toneButtons_.clear();
    const auto service = host_.selection.selectedService();
    if (!service) return;
    const auto language = host_.settings.language.get();
    auto* context = Look::row(6);
    context->append(*Gtk::make_managed<KavoServiceLogoView>(service->templateID, service->urlString, service->accentHex,
                                                            service->symbolName, 14, false));
    auto* name = Kit::label(vornText("Context: " + service->name, "Bağlam: " + service->name, language),
                            "kavo-chat-context-name");
    name->set_ellipsize(Pango::EllipsizeMode::END);
    name->set_xalign(0);
    name->set_hexpand(true);
    context->append(*name);
    auto* tones = Look::row(6);
    using Tone = KavoAIChatPrompts::ReplyTone;
    for (const auto& [tone, title] : {std::pair{Tone::formal, vornText("Formal", "Resmi", language)},
                                      std::pair{Tone::friendly, vornText("Friendly", "Samimi", language)}}) {
        // The service and the language are read again at the click, so the prompt is built from
        // what is current then. Only the tone is fixed when the button is made.
        auto* button = makeSmallButton(title, [this, tone = tone] {
            const auto current = host_.selection.selectedService();
            if (!current || chat_.isRunning()) return;
            chat_.runPrompt(KavoAIChatPrompts::replyPrompt(tone, current->name, host_.settings.language.get()));
        });
        // The row is also rebuilt when another service is selected, which can happen during a
        // turn; without this the new buttons would stay enabled until the running state next
        // changed.
        button->set_sensitive(!chat_.isRunning());
        button->set_valign(Gtk::Align::CENTER);
        toneButtons_.push_back(button);
        tones->append(*button);
    }
    // Formal and Friendly go below the service's name where the language's words leave no room beside it.
    auto* row = Gtk::make_managed<VornLeadingTrailingRow>(*context, *tones, 6, 6);
    contextRow_ = row;
    composer_.prepend(*contextRow_);
}

// The buttons that start a prompt are switched off during a turn, but the send button is handled
// apart because it has to stay usable as Stop.
void KavoAIChatPanelView::refreshRunningState() {
    const bool running = chat_.isRunning();
    for (auto* starters : {&quickChips_, &toneButtons_})
        for (auto* starter : *starters) starter->set_sensitive(!running);
    refreshSendButton();
}

// Called when the running state, the draft or the language changes. A running turn takes
// precedence over the draft: Stop is enabled even if the draft is empty. Otherwise the trimmed
// draft decides, so a draft of two spaces counts as empty and gives a muted, disabled arrow.
void KavoAIChatPanelView::refreshSendButton() {
    const auto language = host_.settings.language.get();
    if (chat_.isRunning()) {
        sendOrStop_.set_child(*Kit::symbol("stop.circle.fill", 20, "vorn-danger"));
        VornTooltip::set(sendOrStop_, vornText("Stop", "Durdur", language));
        sendOrStop_.set_sensitive(true);
        return;
    }
    const bool hasText = !UnicodeText::trimmed(chat_.draftPrompt().get()).empty();
    sendOrStop_.set_child(*Kit::symbol("arrow.up.circle.fill", 20, hasText ? "vorn-accent" : "vorn-text-muted"));
    VornTooltip::set(sendOrStop_, "");
    sendOrStop_.set_sensitive(hasText);
}

void KavoAIChatPanelView::refreshHeader() {
    const auto& settings = host_.settings.settings.get();
    const auto language = host_.settings.language.get();
    modelName_->set_text(settings.aiConfig.model);
    // With no model set only the label is hidden; the pill keeps its chevron and still opens the
    // settings.
    modelName_->set_visible(!settings.aiConfig.model.empty());
    permissionBadge_->set_text(KavoAIChatPrompts::permissionBadge(settings.aiPermissionMode, language));
    refreshStatusDot();
}

// Sets or removes the class on every call, so it can be repeated freely. refreshHeader calls it
// too, because a header just built has a new dot with neither class nor tooltip.
void KavoAIChatPanelView::refreshStatusDot() {
    const bool connected = chat_.sprandelConnected().get();
    const auto language = host_.settings.language.get();
    if (connected)
        statusDot_->add_css_class("connected");
    else
        statusDot_->remove_css_class("connected");
    VornTooltip::set(*statusDot_,
                     connected ? vornText("Sprandel Live Bridge Connected", "Sprandel Canlı Köprüsü Bağlı", language)
                               : vornText("Shared Quillmere AI Catalog Active (Sprandel closed)",
                                          "Ortak Quillmere AI Kataloğu Aktif (Sprandel kapalı)", language));
}

void KavoAIChatPanelView::openAISettings() { host_.aiSettings.showAISettings(); }

}  // namespace vorn
