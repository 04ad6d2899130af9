#include "app/Views/KavoAIChatPanelView.hpp"

#include <fmt/format.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/spinner.h>

#include "app/ViewModels/KavoAIChatViewModel.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/ViewState/KavoAIChatPrompts.hpp"
#include "app/Views/KavoAIChatMessageText.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornChipScroller.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

using T = VornGlassTokens;
using Kit = KavoViewKit;

VornColor accent() { return accentColor(VornProductPalette::deepCyan); }

Gtk::Button* plainButton(Gtk::Widget& content, std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(content);
    VornPlainButtonStyle::apply(*button);
    button->signal_clicked().connect(std::move(action));
    return button;
}

Gtk::Box* row(int spacing) { return Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, spacing); }
Gtk::Box* column(int spacing) { return Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, spacing); }

void pad(Gtk::Widget& widget, int horizontal, int vertical) {
    Kit::style(widget, fmt::format("padding: {}px {}px;", vertical, horizontal));
}

Gtk::Widget* spacer() {
    auto* space = Gtk::make_managed<Gtk::Box>();
    space->set_hexpand(true);
    return space;
}

}  // namespace

KavoAIChatPanelView::KavoAIChatPanelView(KavoWorkspaceViewModel& viewModel, KavoAIChatViewModel& chat)
    : Gtk::Box(Gtk::Orientation::VERTICAL), viewModel_(viewModel), chat_(chat) {
    Kit::style(*this, fmt::format("background-color: {};", VornColor::black(0.16).css()));
    rebuild();
    connections_.push_back(viewModel_.language().signalChanged().connect([this](const auto&) { rebuild(); }));
    connections_.push_back(viewModel_.settings().signalChanged().connect([this](const auto&) { refreshHeader(); }));
    connections_.push_back(viewModel_.selectedServiceID().signalChanged().connect([this](const auto&) { rebuild(); }));
    connections_.push_back(chat_.messages().signalChanged().connect([this](const auto& messages) {
        const bool grew = messages.size() != shownMessageCount_;
        refreshMessages(grew);
    }));
    connections_.push_back(chat_.running().signalChanged().connect([this](bool) { refreshRunningState(); }));
    connections_.push_back(
        chat_.activeSteps().signalChanged().connect([this](const auto&) { refreshMessages(false); }));
    connections_.push_back(chat_.draftPrompt().signalChanged().connect([this](const std::string& text) {
        if (composerField_ && composerField_->get_text().raw() != text) composerField_->set_text(text);
        refreshSendButton();
    }));
    connections_.push_back(chat_.sprandelConnected().signalChanged().connect([this](bool) { refreshStatusDot(); }));
    // Each time the panel comes on screen it asks the agent browser again.
    signal_map().connect([this] { chat_.refreshSprandelStatus(); });
}

KavoAIChatPanelView::~KavoAIChatPanelView() {
    pendingScroll_.disconnect();
    for (auto& connection : connections_) connection.disconnect();
}

void KavoAIChatPanelView::rebuild() {
    pendingScroll_.disconnect();
    while (auto* child = get_first_child()) remove(*child);
    turnStarters_.clear();
    append(*makeHeader());
    append(*Kit::divider(false, Kit::separatorColour(0.22)));
    append(*makeQuickActions());
    append(*Kit::divider(false, Kit::separatorColour(0.18)));
    append(*makeMessageArea());
    append(*Kit::divider(false, Kit::separatorColour(0.22)));
    append(*makeComposer());
    refreshHeader();
    refreshMessages(true);
    refreshRunningState();
}

Gtk::Widget* KavoAIChatPanelView::makeHeader() {
    const auto language = viewModel_.language().get();
    auto* header = column(6);
    pad(*header, 12, 10);

    auto* top = row(7);
    top->append(*Kit::symbol("sparkles", 13, accent()));
    top->append(*Kit::label(vornText("AI Assistant", "AI Asistan", language), 13.5, 700, T::textPrimary));
    top->append(*spacer());
    auto* clear = plainButton(*Kit::symbol("trash", 12, T::textSecondary), [this] { chat_.clearConversation(); });
    clear->set_tooltip_text(vornText("Clear Chat", "Sohbeti Temizle", language));
    top->append(*clear);
    auto* settings =
        plainButton(*Kit::symbol("slider.horizontal.3", 12.5, T::textSecondary), [this] { openAISettings(); });
    settings->set_tooltip_text(vornText("AI & Model Settings", "AI & Model Ayarları", language));
    top->append(*settings);
    header->append(*top);

    auto* second = row(6);
    auto* pillContent = row(4);
    modelName_ = Kit::label("", 10, 600, accent());
    Kit::style(*modelName_, "font-family: monospace;");
    modelName_->set_ellipsize(Pango::EllipsizeMode::END);
    pillContent->append(*modelName_);
    pillContent->append(*Kit::symbol("chevron.down", 8, accent()));
    Kit::surface(*pillContent, accent().withOpacity(0.15), 999);
    pad(*pillContent, 7, 2);
    auto* pill = plainButton(*pillContent, [this] { openAISettings(); });
    pill->set_tooltip_text(vornText("Click to change AI model or provider",
                                    "AI modelini veya sağlayıcıyı değiştirmek için tıklayın", language));
    second->append(*pill);
    permissionBadge_ = Kit::label("", 10, 500, T::textSecondary);
    Kit::surface(*permissionBadge_, T::surface2, 999);
    pad(*permissionBadge_, 7, 2);
    second->append(*permissionBadge_);
    second->append(*spacer());
    statusDot_ = Gtk::make_managed<Gtk::Box>();
    statusDot_->set_size_request(7, 7);
    statusDot_->set_valign(Gtk::Align::CENTER);
    second->append(*statusDot_);
    header->append(*second);
    return header;
}

Gtk::Widget* KavoAIChatPanelView::makeQuickActions() {
    // Wider than the drawer in every language.
    auto* scroll = Gtk::make_managed<VornChipScroller>();
    auto* chips = row(6);
    pad(*chips, 12, 8);
    for (const auto& action : KavoAIChatPrompts::quickActions(viewModel_.language().get())) {
        auto* chip = makeSmallButton(action.title, [this, prompt = action.prompt] {
            if (!chat_.isRunning()) chat_.runPrompt(prompt);
        });
        chips->append(*chip);
    }
    scroll->set_child(*chips);
    return scroll;
}

Gtk::Button* KavoAIChatPanelView::makeSmallButton(const std::string& text, std::function<void()> action) {
    auto* title = Kit::label(text, 10.5, 500, T::textPrimary);
    Kit::surface(*title, T::surface2, 999, 1, T::borderSubtle);
    pad(*title, 9, 4);
    auto* button = plainButton(*title, std::move(action));
    turnStarters_.push_back(button);
    return button;
}

Gtk::Widget* KavoAIChatPanelView::makeMessageArea() {
    messageScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    messageScroll_->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    messageScroll_->set_vexpand(true);
    messageList_ = column(10);
    pad(*messageList_, 12, 12);
    messageScroll_->set_child(*messageList_);
    return messageScroll_;
}

void KavoAIChatPanelView::refreshMessages(bool scrollToEnd) {
    if (!messageList_) return;
    while (auto* child = messageList_->get_first_child()) messageList_->remove(*child);
    runningSteps_ = nullptr;
    const auto& messages = chat_.messages().get();
    shownMessageCount_ = messages.size();
    if (messages.empty() && !chat_.isRunning()) {
        messageList_->append(*makeEmptyHint());
        return;
    }
    for (const auto& message : messages) messageList_->append(*makeBubble(message));
    if (chat_.isRunning()) messageList_->append(*makeRunningCard());
    if (scrollToEnd && !messages.empty()) scrollToLastMessage();
}

void KavoAIChatPanelView::scrollToLastMessage() {
    // After the new rows have their height; a rebuild or the panel's end calls it off.
    pendingScroll_.disconnect();
    pendingScroll_ = Glib::signal_idle().connect([this] {
        const auto adjustment = messageScroll_->get_vadjustment();
        adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        return false;
    });
}

Gtk::Widget* KavoAIChatPanelView::makeEmptyHint() {
    const auto language = viewModel_.language().get();
    auto* hint = column(10);
    hint->set_halign(Gtk::Align::FILL);
    Kit::style(*hint, "padding-top: 28px; padding-bottom: 20px;");
    hint->append(*Kit::symbol("sparkles.rectangle.stack.fill", 26, accent().withOpacity(0.85)));
    auto* title = Kit::label(vornText("Shared Quillmere AI Agent", "Ortak Quillmere AI Ajanı", language), 13.5, 700,
                             T::textPrimary);
    // Some languages need two lines within the drawer.
    title->set_wrap(true);
    title->set_justify(Gtk::Justification::CENTER);
    pad(*title, 16, 0);
    hint->append(*title);
    auto* description = Kit::label(
        vornText("Powered by the same Quillmere Credits, shared AI model catalog, and @eN tool engine as Sprandel. "
                 "Summarize chats, draft replies safely, or connect external MCP agents.",
                 "Sprandel ile aynı Quillmere Kredisi, ortak AI model kataloğu ve @eN araç motorunu kullanır. "
                 "Sohbetleri özetleyin, güvenle yanıt taslağı yazdırın veya dış MCP ajanlarını bağlayın.",
                 language),
        11.5, 400, T::textMuted);
    description->set_wrap(true);
    description->set_justify(Gtk::Justification::CENTER);
    description->set_max_width_chars(34);
    pad(*description, 16, 0);
    hint->append(*description);
    return hint;
}

Gtk::Widget* KavoAIChatPanelView::makeBubble(const VornAgentChatMessage& message) {
    const auto language = viewModel_.language().get();
    const bool mine = message.role == VornAgentChatMessage::Role::user;
    auto* bubble = column(5);
    // A wrapping text view asks for no width of its own, so the bubble takes the panel's width.
    bubble->set_halign(Gtk::Align::FILL);

    if (!message.steps.empty()) {
        auto* steps = column(3);
        for (const auto& step : message.steps) steps->append(*makeStepRow(step));
        Kit::surface(*steps, VornColor::black(0.24), 8);
        pad(*steps, 8, 5);
        bubble->append(*steps);
    }

    const auto textColour = message.isError ? T::warning : mine ? VornColor::black(0.92) : T::textPrimary;
    auto* text = Gtk::make_managed<KavoAIChatMessageText>(message.text, !mine && !message.isError, textColour, accent(),
                                                          [this](const std::string& link) { openReplyLink(link); });
    auto* frame = column(0);
    frame->append(*text);
    const auto fill = mine ? accent().withOpacity(0.92) : message.isError ? T::warning.withOpacity(0.14) : T::surface2;
    Kit::surface(*frame, fill, 12, 1, mine ? VornColor::white(0) : T::borderSubtle);
    pad(*frame, 11, 8);
    bubble->append(*frame);
    if (chat_.signInNoticeID().get() == message.id) bubble->append(*makeSignInOffer());

    if (!mine && !message.isError && !UnicodeText::trimmed(message.text).empty()) {
        auto* actions = row(8);
        pad(*actions, 4, 0);
        auto* copyContent = row(4);
        copyContent->append(*Kit::symbol("doc.on.doc", 10, T::textSecondary));
        copyContent->append(*Kit::label(vornText("Copy", "Kopyala", language), 10, 500, T::textSecondary));
        actions->append(*plainButton(*copyContent, [this, text = message.text] { chat_.copyReplyToClipboard(text); }));
        if (viewModel_.selectedService()) {
            auto* insertContent = row(4);
            insertContent->append(*Kit::symbol("text.insert", 10, accent()));
            insertContent->append(
                *Kit::label(vornText("Insert as Draft", "Mesaj Kutusuna Yaz", language), 10, 500, accent()));
            actions->append(*plainButton(*insertContent,
                                         [this, text = message.text] { chat_.insertReplyIntoActiveChatBox(text); }));
        }
        actions->set_halign(Gtk::Align::START);
        bubble->append(*actions);
    }
    return bubble;
}

Gtk::Widget* KavoAIChatPanelView::makeStepRow(const VornAgentStepRecord& step) {
    auto* line = row(5);
    line->append(*Kit::symbol(step.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", 9.5,
                              step.ok ? T::success : T::warning));
    auto* summary = Kit::label(step.summary, 10, 400, T::textSecondary);
    Kit::style(*summary, "font-family: monospace;");
    summary->set_ellipsize(Pango::EllipsizeMode::END);
    summary->set_xalign(0);
    line->append(*summary);
    return line;
}

// The settings' AI card, where the user signs in to the credits account or picks another provider.
Gtk::Widget* KavoAIChatPanelView::makeSignInOffer() {
    auto* content = row(5);
    content->append(*Kit::symbol("key.fill", 10, accent()));
    content->append(
        *Kit::label(vornText("Sign In or Choose Provider", "Giriş Yap veya Sağlayıcı Seç", viewModel_.language().get()),
                    10.5, 600, accent()));
    Kit::surface(*content, accent().withOpacity(0.15), 999);
    pad(*content, 9, 4);
    auto* button = plainButton(*content, [this] { openAISettings(); });
    button->set_halign(Gtk::Align::START);
    return button;
}

Gtk::Widget* KavoAIChatPanelView::makeRunningCard() {
    auto* card = column(6);
    Kit::surface(*card, T::surface1, 11, 1, T::borderSubtle);
    pad(*card, 10, 10);
    auto* title = row(8);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    title->append(*spinner);
    title->append(*Kit::label(vornText("AI Agent is working…", "AI Ajanı çalışıyor…", viewModel_.language().get()),
                              11.5, 500, accent()));
    card->append(*title);
    runningSteps_ = column(3);
    for (const auto& step : chat_.activeSteps().get()) runningSteps_->append(*makeStepRow(step));
    card->append(*runningSteps_);
    return card;
}

Gtk::Widget* KavoAIChatPanelView::makeComposer() {
    const auto language = viewModel_.language().get();
    auto* composer = column(6);
    pad(*composer, 10, 10);
    if (auto* context = makeContextRow()) composer->append(*context);

    auto* input = row(8);
    composerField_ = Gtk::make_managed<Gtk::Entry>();
    composerField_->set_hexpand(true);
    composerField_->set_placeholder_text(
        vornText("Ask AI to summarize, translate, or draft…", "Özetle, çevir veya taslak yazdır…", language));
    composerField_->set_text(chat_.draftPrompt().get());
    Kit::style(*composerField_, fmt::format("font-size: 12.5px; padding: 8px 10px; border-radius: 9px; "
                                            "background-color: {}; border: 1px solid {}; color: {};",
                                            T::surface2.css(), T::borderSubtle.css(), T::textPrimary.css()));
    composerField_->signal_changed().connect([this] { chat_.setDraftPrompt(composerField_->get_text()); });
    composerField_->signal_activate().connect([this] { chat_.sendDraft(); });
    input->append(*composerField_);
    sendOrStop_ = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*sendOrStop_);
    sendOrStop_->signal_clicked().connect([this] {
        if (chat_.isRunning()) return chat_.stopRunning();
        chat_.sendDraft();
    });
    input->append(*sendOrStop_);
    composer->append(*input);
    return composer;
}

Gtk::Widget* KavoAIChatPanelView::makeContextRow() {
    const auto service = viewModel_.selectedService();
    if (!service) return nullptr;
    const auto language = viewModel_.language().get();
    auto* context = row(6);
    context->append(*Gtk::make_managed<KavoServiceLogoView>(service->templateID, service->urlString, service->accentHex,
                                                            service->symbolName, 14, false));
    auto* name = Kit::label(vornText("Context: " + service->name, "Bağlam: " + service->name, language), 10, 500,
                            T::textSecondary);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    context->append(*name);
    context->append(*spacer());
    using Tone = KavoAIChatPrompts::ReplyTone;
    for (const auto& [tone, title] : {std::pair{Tone::formal, vornText("Formal", "Resmi", language)},
                                      std::pair{Tone::friendly, vornText("Friendly", "Samimi", language)}}) {
        auto* button = makeSmallButton(title, [this, tone = tone] {
            const auto current = viewModel_.selectedService();
            if (!current || chat_.isRunning()) return;
            chat_.runPrompt(KavoAIChatPrompts::replyPrompt(tone, current->name, viewModel_.language().get()));
        });
        context->append(*button);
    }
    return context;
}

void KavoAIChatPanelView::refreshRunningState() {
    const bool running = chat_.isRunning();
    for (auto* starter : turnStarters_) starter->set_sensitive(!running);
    refreshSendButton();
    refreshMessages(false);
}

void KavoAIChatPanelView::refreshSendButton() {
    if (!sendOrStop_) return;
    const auto language = viewModel_.language().get();
    if (chat_.isRunning()) {
        sendOrStop_->set_child(*Kit::symbol("stop.circle.fill", 20, T::danger));
        sendOrStop_->set_tooltip_text(vornText("Stop", "Durdur", language));
        sendOrStop_->set_sensitive(true);
        return;
    }
    const bool hasText = !UnicodeText::trimmed(chat_.draftPrompt().get()).empty();
    sendOrStop_->set_child(*Kit::symbol("arrow.up.circle.fill", 20, hasText ? accent() : T::textMuted));
    sendOrStop_->set_has_tooltip(false);
    sendOrStop_->set_sensitive(hasText);
}

void KavoAIChatPanelView::refreshHeader() {
    const auto& settings = viewModel_.settings().get();
    const auto language = viewModel_.language().get();
    modelName_->set_text(settings.aiConfig.model);
    modelName_->set_visible(!settings.aiConfig.model.empty());
    permissionBadge_->set_text(KavoAIChatPrompts::permissionBadge(settings.aiPermissionMode, language));
    refreshStatusDot();
}

void KavoAIChatPanelView::refreshStatusDot() {
    const bool connected = chat_.sprandelConnected().get();
    const auto language = viewModel_.language().get();
    Kit::surface(*statusDot_, connected ? T::success : T::textMuted.multipliedOpacity(0.5), 999);
    statusDot_->set_tooltip_text(
        connected ? vornText("Sprandel Live Bridge Connected", "Sprandel Canlı Köprüsü Bağlı", language)
                  : vornText("Shared Quillmere AI Catalog Active (Sprandel closed)",
                             "Ortak Quillmere AI Kataloğu Aktif (Sprandel kapalı)", language));
}

void KavoAIChatPanelView::openReplyLink(const std::string& destination) {
    const auto url = KavoURL::parse(destination);
    if (!url) return;
    const std::string& scheme = url->scheme();
    if (scheme == "https" || scheme == "http" || scheme == "mailto") viewModel_.openExternalURL(*url);
}

void KavoAIChatPanelView::openAISettings() { viewModel_.showAISettings(); }

}  // namespace vorn
