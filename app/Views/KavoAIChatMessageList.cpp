/*
 * Keeps the scrolling chat rows in step with the conversation: a bubble per message, then the
 * running card, or a hint when there is neither. `showLook` rebuilds everything for a new language
 * or a changed Insert offer, `showMessages` reuses bubbles by message id, and `showRunning` adds
 * or removes the card. They call `holdPlace` before touching the rows, while the old layout still
 * stands. The bubble, card and hint pointers refer to managed children of `rows_`, so removing a
 * widget has to go with dropping its pointer.
 */
#include "app/Views/KavoAIChatMessageList.hpp"

#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/Views/KavoAIChatLook.hpp"
#include "app/Views/KavoAIChatRunningCard.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

using Look = KavoAIChatLook;

// The card has no message id, so it gets a fixed key, which cannot equal a UUID's text.
constexpr const char* runningCardKey = "running-indicator";

}  // namespace

KavoAIChatMessageList::KavoAIChatMessageList(const KavoAssistantPanelHost& host, KavoAIChatViewModel& chat)
    : host_(host), chat_(chat), place_(*this, rows_, [this] { return shownRows(); }) {
    // With no horizontal scrolling, the rows have to wrap within the panel's width.
    set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    set_vexpand(true);
    rows_.add_css_class("kavo-chat-rows");
    set_child(rows_);
    // Has to be set before `showLook`, since `offersFor` reads it for the bubbles built there.
    offersInsert_ = host_.selection.selectedService().has_value();
    // The conversation opens where it left off: at its newest message.
    place_.followEnd();
    showLook();

    connections_.push_back(host_.settings.language.signalChanged().connect([this](const auto&) { showLook(); }));
    // Another service keeps the Insert buttons; only having one or none changes the replies.
    connections_.push_back(host_.selection.selectedServiceID.signalChanged().connect([this](const auto&) {
        const bool offersInsert = host_.selection.selectedService().has_value();
        if (offersInsert == offersInsert_) return;
        offersInsert_ = offersInsert;
        showLook();
    }));
    connections_.push_back(chat_.messages().signalChanged().connect([this](const auto&) { showMessages(); }));
    // The message that carries the offer to sign in gets it, the one that had it loses it.
    connections_.push_back(chat_.signInNoticeID().signalChanged().connect([this](const auto&) { showMessages(); }));
    connections_.push_back(chat_.running().signalChanged().connect([this](bool) { showRunning(); }));
    connections_.push_back(chat_.activeSteps().signalChanged().connect([this](const auto& steps) {
        // Steps that arrive before the card exists are not lost: `showRunning` hands the current
        // ones to a new card.
        if (!runningCard_) return;
        place_.holdPlace();
        runningCard_->showSteps(steps);
    }));
}

// Every text of the list is built again in the language of the moment, each bubble in its place.
void KavoAIChatMessageList::showLook() {
    place_.holdPlace();
    // Emptying the list and the pointers makes the two calls at the end build everything anew.
    // Messages go first, so that the card is appended below them.
    for (auto* bubble : bubbles_) rows_.remove(*bubble);
    bubbles_.clear();
    if (runningCard_) rows_.remove(*runningCard_);
    runningCard_ = nullptr;
    if (emptyHint_) rows_.remove(*emptyHint_);
    emptyHint_ = nullptr;
    showMessages();
    showRunning();
}

void KavoAIChatMessageList::showMessages() {
    place_.holdPlace();
    const auto& messages = chat_.messages().get();
    std::unordered_map<VornUUID, KavoAIChatBubble*> shown;
    for (auto* bubble : bubbles_) shown.emplace(bubble->message().id, bubble);
    // Taken before anything changes. It is false on the first build and when `showLook` has just
    // cleared the rows, so neither counts as a message arriving.
    const bool filled = !bubbles_.empty() || emptyHint_;
    // Stays false for an empty conversation, which keeps `messages.back()` from being reached
    // without a message.
    bool lastIsNew = false;
    std::vector<KavoAIChatBubble*> bubbles;
    Gtk::Widget* previous = nullptr;
    for (const auto& message : messages) {
        const auto found = shown.find(message.id);
        // Taking the bubble out of the map leaves there just those whose message is gone, and the
        // loop after this one removes them.
        auto* kept = found == shown.end() ? nullptr : std::exchange(found->second, nullptr);
        // Set before the comparison below, so a last message whose text merely changed does not
        // count as new, although its bubble is replaced.
        lastIsNew = !kept;
        if (kept && !(kept->message() == message && kept->offers() == offersFor(message))) {
            rows_.remove(*kept);
            kept = nullptr;
        }
        auto* bubble = kept ? kept : makeBubble(message);
        // Placing each bubble after the previous one follows the conversation's order and keeps
        // new bubbles above the running card.
        KavoViewKit::placeAfter(rows_, *bubble, previous);
        bubbles.push_back(bubble);
        previous = bubble;
    }
    for (const auto& [id, gone] : shown)
        if (gone) rows_.remove(*gone);
    bubbles_ = std::move(bubbles);
    showEmptyHint();
    // The user's own new message is read at once, wherever the reader was; a list built anew (in a new
    // language) keeps its place.
    if (filled && lastIsNew && messages.back().role == VornAgentChatMessage::Role::user) place_.followEnd();
}

void KavoAIChatMessageList::showRunning() {
    place_.holdPlace();
    // Acts just on a change between running and idle; a repeated signal with the same value leaves
    // the card as it is.
    const bool running = chat_.isRunning();
    if (running && !runningCard_) {
        runningCard_ = Gtk::make_managed<KavoAIChatRunningCard>(host_.settings.language.get());
        runningCard_->showSteps(chat_.activeSteps().get());
        rows_.append(*runningCard_);
    } else if (!running && runningCard_) {
        rows_.remove(*runningCard_);
        runningCard_ = nullptr;
    }
    showEmptyHint();
}

void KavoAIChatMessageList::showEmptyHint() {
    const bool empty = bubbles_.empty() && !runningCard_;
    if (!empty) {
        if (emptyHint_) rows_.remove(*emptyHint_);
        emptyHint_ = nullptr;
        return;
    }
    // A hint already shown can stay, as a language change goes through `showLook`, which removes
    // it first.
    if (emptyHint_) return;
    const auto language = host_.settings.language.get();
    auto* hint = Look::column(10);
    hint->set_halign(Gtk::Align::FILL);
    hint->add_css_class("kavo-chat-empty-hint");
    hint->append(*KavoViewKit::symbol("sparkles.rectangle.stack.fill", 26, "kavo-chat-hint-symbol"));
    auto* title = KavoViewKit::label(vornText("Shared Quillmere AI Agent", "Ortak Quillmere AI Ajanı", language),
                                     "kavo-chat-hint-title");
    // Some languages need two lines within the drawer.
    vornWrapAtWords(*title);
    title->set_justify(Gtk::Justification::CENTER);
    hint->append(*title);
    auto* description = KavoViewKit::label(
        vornText("Powered by the same Quillmere Credits, shared AI model catalog, and @eN tool engine as Sprandel. "
                 "Summarize chats, draft replies safely, or connect external MCP agents.",
                 "Sprandel ile aynı Quillmere Kredisi, ortak AI model kataloğu ve @eN araç motorunu kullanır. "
                 "Sohbetleri özetleyin, güvenle yanıt taslağı yazdırın veya dış MCP ajanlarını bağlayın.",
                 language),
        "kavo-chat-hint-description");
    vornWrapAtWords(*description);
    description->set_justify(Gtk::Justification::CENTER);
    // Limits the width the label asks for to about 34 characters, so the text does not ask for one
    // long line.
    description->set_max_width_chars(34);
    hint->append(*description);
    emptyHint_ = hint;
    rows_.append(*emptyHint_);
}

KavoAIChatBubble* KavoAIChatMessageList::makeBubble(const VornAgentChatMessage& message) {
    KavoAIChatBubble::Actions actions;
    actions.copy = [this](const std::string& text) { chat_.copyReplyToClipboard(text); };
    actions.insert = [this](const std::string& text) { chat_.insertReplyIntoActiveChatBox(text); };
    actions.openLink = [this](const std::string& link) { openReplyLink(link); };
    actions.openAISettings = [this] { host_.aiSettings.showAISettings(); };
    const auto language = host_.settings.language.get();
    const auto offers = offersFor(message);
    if (!offers.signIn) return Gtk::make_managed<KavoAIChatBubble>(message, language, offers, actions);
    // The sign-in notice says what to do now, in the language shown now.
    auto notice = message;
    // Just the text is replaced. The copy keeps its id, by which `showMessages` and `shownRows`
    // know the bubble.
    notice.text = KavoAIChatViewModel::signInNoticeText(language);
    return Gtk::make_managed<KavoAIChatBubble>(notice, language, offers, actions);
}

KavoAIChatBubble::Offers KavoAIChatMessageList::offersFor(const VornAgentChatMessage& message) const {
    // The insert offer is the same for the whole list, while signing in is offered on the one
    // message whose id matches. A difference in either makes `showMessages` replace the bubble.
    return {offersInsert_, chat_.signInNoticeID().get() == message.id};
}

void KavoAIChatMessageList::openReplyLink(const std::string& destination) {
    const auto url = KavoURL::parse(destination);
    if (!url) return;
    const std::string& scheme = url->scheme();
    // A reply may name any scheme, so just web and mail links are opened; others, such as "file",
    // are dropped silently, as is text that does not parse.
    if (scheme == "https" || scheme == "http" || scheme == "mailto") host_.pages.openExternalURL(*url);
}

std::vector<KavoReadingPlace::Row> KavoAIChatMessageList::shownRows() const {
    std::vector<KavoReadingPlace::Row> rows;
    rows.reserve(bubbles_.size() + 1);
    // The key comes from the message and not from the widget, so a rebuilt bubble keeps its key.
    // Rows are listed from top to bottom, with the card last.
    for (auto* bubble : bubbles_) rows.push_back({bubble->message().id.toString(), bubble});
    if (runningCard_) rows.push_back({runningCardKey, runningCard_});
    return rows;
}

}  // namespace vorn
