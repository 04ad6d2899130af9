/*
 * Carries a prompt from the composer to a stored reply. runPrompt records the user's message and
 * gathers the request, startLoop hands it to the engine, whose tool calls go through the executor,
 * and finishTurn appends the outcome and saves the conversation. These steps share the turn
 * number, which decides whose report still counts, and the running flag, which shows whether the
 * turn was stopped before its loop began. Answers from the keyring, the driver and the health
 * check arrive in callbacks that first test alive_.
 */
#include "app/Assistant/KavoAIChatViewModel.hpp"

#include "app/Agent/KavoAgentChatTools.hpp"
#include "app/Assistant/KavoAIChatSystemPrompt.hpp"
#include "app/ViewModels/Contracts/KavoToastText.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>

namespace vorn {

// The workspace, driver, store and keychain must be set, as they are dereferenced here; the
// clipboard may be null. Members are initialized in the order the class declares them, so
// agentBrowser_ copies the bridge before executor_ moves it away, and messages_ loads through a
// store_ that is already bound.
KavoAIChatViewModel::KavoAIChatViewModel(Dependencies dependencies)
    : workspace_(*std::move(dependencies.workspace)),
      driver_(*dependencies.driver),
      store_(*dependencies.store),
      keychain_(*dependencies.keychain),
      clipboard_(std::move(dependencies.clipboard)),
      agentBrowser_(dependencies.agentBrowser),
      engine_(std::move(dependencies.creditsAccount)),
      executor_(driver_, std::move(dependencies.agentBrowser)),
      messages_(store_.loadAIChatHistory()) {
    // Runs before any prompt can be added, so a user message found last can only come from the
    // stored history.
    noteInterruptedTurn();
    keychain_.load(keychainService, keychainAccount,
                   [this, alive = std::weak_ptr<bool>(alive_)](std::optional<std::string> key) {
                       // Only the key's presence is kept; the key itself is read again for each
                       // turn that needs it.
                       if (alive.lock()) hasSavedBYOKey_.set(key.has_value());
                   });
    refreshSprandelStatus();
}

// alive_ is the last member declared and so the first destroyed: callbacks that arrive later fail
// to lock it and return before they touch the other members.
KavoAIChatViewModel::~KavoAIChatViewModel() {
    if (cancellation_) cancellation_->cancel();
}

void KavoAIChatViewModel::sendDraft() {
    // An own copy of the text, so emptying the composer below cannot change what is sent.
    const std::string text(UnicodeText::trimmed(draftPrompt_.get()));
    if (text.empty() || running_.get()) return;
    draftPrompt_.set({});
    runPrompt(text);
}

void KavoAIChatViewModel::runPrompt(const std::string& text) {
    TurnStart start;
    // From here on, reports from an earlier turn no longer match currentTurn_ and are dropped.
    start.turn = ++currentTurn_;
    // Taken before the new message is appended, because the prompt travels separately as
    // userMessage and would otherwise reach the model twice. With four messages so far, the
    // history holds four and the list then five.
    start.request.history = messages_.get();
    append(VornAgentChatMessage::Role::user, text, false);
    // Saved before any reply exists: if the application closes during the turn, the user's message
    // is last in the file, which is what noteInterruptedTurn looks for at the next start.
    persistHistory();
    running_.set(true);
    // Emptied at the start of a turn, not at its end, so the panel can go on showing the last
    // turn's steps while the next reply collects only its own.
    activeSteps_.set({});

    // Read once and carried along, so the system prompt, the tool calls and the error texts of one
    // turn agree even if the setting changes meanwhile.
    start.language = workspace_.listing.settings.language.get();
    start.request.language = start.language;
    start.request.config = workspace_.listing.settings.settings.get().aiConfig;
    start.request.systemPrompt = buildSystemPrompt(start.language);
    start.request.tools = agentTools();
    start.request.userMessage = text;
    start.request.maxSteps = maxSteps;
    // While the key is being read there is nothing to cancel: a stop then only clears running_,
    // which startLoop checks.
    cancellation_.reset();
    // Only the OpenAI-compatible provider uses the user's own key: Ollama needs none and the
    // gateway signs in through the credits account.
    if (start.request.config.provider != VornAIProvider::openAI) return startLoop(std::move(start));
    keychain_.load(
        keychainService, keychainAccount,
        [this, alive = std::weak_ptr<bool>(alive_), start = std::move(start)](std::optional<std::string> key) mutable {
            // If turn 3's key arrives when currentTurn_ is already 4, turn 3 never starts.
            if (!alive.lock() || start.turn != currentTurn_) return;
            // An absent key stays an empty optional and the loop starts all the same; whatever
            // comes of it reaches finishTurn as the outcome.
            start.request.apiKey = std::move(key);
            startLoop(std::move(start));
        });
}

void KavoAIChatViewModel::startLoop(TurnStart start) {
    const auto turn = start.turn;
    const auto language = start.language;
    // Copied out before the request is moved into the engine; finishTurn needs it to tell the
    // gateway's missing key from another provider's.
    const auto provider = start.request.config.provider;
    // Stopped while the key was read: the turn ends as a cancelled one would.
    if (!running_.get()) return finishTurn(turn, tl::unexpected(VornAIFailure::cancelled()), language, provider);
    const std::weak_ptr<bool> alive = alive_;
    cancellation_ = engine_.runAgentLoop(
        std::move(start.request),
        [this, alive, turn](const VornAgentStepRecord& step) {
            if (!alive.lock() || turn != currentTurn_) return;
            activeSteps_.modify([&step](auto& steps) { steps.push_back(step); });
        },
        [this, alive, language](const VornAgentToolCall& call, std::function<void(VornAgentToolResult)> done) {
            // executor_ is gone together with the view model, so the call is answered here with a
            // failed result instead of being left without one.
            if (!alive.lock()) return done({false, "Session closed.", false});
            executor_.execute(call, language, std::move(done));
        },
        [this, alive, turn, language, provider](tl::expected<std::string, VornAIFailure> outcome) {
            if (alive.lock()) finishTurn(turn, std::move(outcome), language, provider);
        });
}

void KavoAIChatViewModel::finishTurn(std::uint64_t turn, tl::expected<std::string, VornAIFailure> outcome,
                                     VornLanguage language, VornAIProvider provider) {
    // A stopped turn that ends after a newer one began leaves the newer one alone.
    if (turn != currentTurn_) return;
    // Stays null on success, as error() may be read only when the outcome holds one; other
    // failures may leave it null too, hence the test below.
    const auto* clientError = outcome ? nullptr : outcome.error().clientError();
    if (outcome) {
        append(Role::assistant, std::move(*outcome), false);
    } else if (outcome.error().isCancelled()) {
        // Not flagged as an error, unlike the failures below.
        append(Role::assistant, workspace_.listing.settings.text("Cancelled.", "İptal edildi."), false);
    } else if (provider == VornAIProvider::quillmereCredits && clientError &&
               clientError->kind == VornAIClientError::Kind::missingAPIKey) {
        // The gateway's one credential is the credits account's token, so a missing key means signed out:
        // the user is told what to do instead.
        const auto notice = VornUUID::random();
        // Published before the message itself, so whoever reacts to the new message can already
        // match its ID.
        signInNoticeID_.set(notice);
        append(Role::assistant, signInNoticeText(language), true, notice);
    } else {
        append(Role::assistant, VornAgentChatEngine::friendlyErrorMessage(outcome.error(), language), true);
    }
    persistHistory();
    // Cleared after the reply is listed and saved, so whoever reacts to the flag finds the
    // conversation complete and may start the next prompt.
    running_.set(false);
    cancellation_.reset();
}

std::string KavoAIChatViewModel::signInNoticeText(VornLanguage language) {
    return vornText("Sign in to Quillmere Credits to use the assistant, or choose another AI provider.",
                    "Asistanı kullanmak için Quillmere Kredisi'ne giriş yapın veya başka bir AI sağlayıcısı seçin.",
                    language);
}

// A turn ends with a reply even when the application quits under it; a prompt left last without one was
// cut off, and the conversation says so where its reply would be. Kept out of what the model reads again.
void KavoAIChatViewModel::noteInterruptedTurn() {
    const auto& messages = messages_.get();
    if (messages.empty() || messages.back().role != Role::user) return;
    // The note becomes the last message, so the next start finds a reply there and adds no second
    // one.
    append(Role::assistant,
           workspace_.listing.settings.text("Interrupted: VornKavo closed before this answer arrived.",
                                            "Yarıda kesildi: VornKavo bu yanıt gelmeden kapandı."),
           true);
    persistHistory();
}

// A reply carries the steps its turn took.
void KavoAIChatViewModel::append(Role role, std::string text, bool isError, VornUUID id) {
    VornAgentChatMessage message;
    message.id = id;
    message.role = role;
    message.text = std::move(text);
    // Takes the steps as they stand at this moment, so it must run before the next turn empties
    // them. The note of an interrupted turn carries none, since no turn has run yet.
    if (role == Role::assistant) message.steps = activeSteps_.get();
    message.isError = isError;
    message.timestamp = std::chrono::system_clock::now();
    messages_.modify([&message](auto& list) { list.push_back(std::move(message)); });
}

// currentTurn_ stays as it is, so the stopped turn can still report its end through finishTurn
// until a newer prompt raises the number. With no turn running, this changes nothing.
void KavoAIChatViewModel::stopRunning() {
    if (cancellation_) cancellation_->cancel();
    cancellation_.reset();
    running_.set(false);
}

void KavoAIChatViewModel::clearConversation() {
    stopRunning();
    messages_.set({});
    activeSteps_.set({});
    // The notice's message has just been removed, so its ID must not stay behind.
    signInNoticeID_.set(std::nullopt);
    store_.clearAIChatHistory();
}

// The store writes its saves in the order they were made, so an older history never overwrites a newer one.
void KavoAIChatViewModel::persistHistory() { store_.saveAIChatHistory(messages_.get(), storedMessageLimit); }

void KavoAIChatViewModel::copyReplyToClipboard(const std::string& text) {
    if (clipboard_) clipboard_->copyPlainText(text);
    workspace_.banners.showToast(toastWords("Reply copied to clipboard", "Yanıt panoya kopyalandı"), "doc.on.doc.fill",
                                 false);
}

void KavoAIChatViewModel::insertReplyIntoActiveChatBox(const std::string& text) {
    const std::string draft(UnicodeText::trimmed(text));
    if (draft.empty()) return;
    driver_.fill(std::nullopt, "", draft, [this, alive = std::weak_ptr<bool>(alive_)](KavoAgentActions::Answer answer) {
        if (!alive.lock()) return;
        const auto ok = answer.find("ok");
        // Only a boolean true counts as success; a missing "ok" or one of another type takes the
        // failure path. For example, {"ok": true, "service": "Slack"} announces a draft inserted
        // into Slack.
        if (ok != answer.end() && ok->is_boolean() && ok->get<bool>()) {
            const auto service = answer.find("service");
            const std::string name =
                service != answer.end() && service->is_string() ? service->get<std::string>() : selectedServiceName();
            return workspace_.banners.showToast(
                toastWords("Draft inserted into " + name + " (review & press Enter to send)",
                           "Taslak " + name + " kutusuna yazıldı (kontrol edip Enter ile gönderebilirsiniz)"),
                "text.insert", false);
        }
        // The general advice stands unless the answer brings an error text of its own, which then
        // replaces it.
        const auto error = answer.find("error");
        auto words =
            toastWords("Open a conversation first to insert a draft.", "Taslak eklemek için önce bir sohbet açın.");
        // The page's own message has no translation.
        if (error != answer.end() && error->is_string())
            words = [message = error->get<std::string>()](VornLanguage) { return message; };
        workspace_.banners.showToast(std::move(words), "exclamationmark.triangle.fill", true);
    });
}

// Used when the driver's answer names no service. It reads the selection as it is when the answer
// arrives, and falls back to "Chat" when nothing is selected or the ID is not in the list.
std::string KavoAIChatViewModel::selectedServiceName() const {
    if (const auto selected = workspace_.listing.selection.selectedServiceID.get())
        for (const auto& service : workspace_.listing.serviceList.services.get())
            if (service.id == *selected) return service.name;
    return "Chat";
}

void KavoAIChatViewModel::saveBYOAPIKey(const std::string& key, VornKeychainStore::SaveCompletion done) {
    const std::string trimmed(UnicodeText::trimmed(key));
    if (trimmed.empty()) return;
    keychain_.save(
        trimmed, keychainService, keychainAccount,
        [this, alive = std::weak_ptr<bool>(alive_),
         done = std::move(done)](tl::expected<void, VornKeychainError> saved) {
            // After destruction done is not called either, so a caller must not count on it to
            // release anything.
            if (!alive.lock()) return;
            if (saved) {
                hasSavedBYOKey_.set(true);
            } else {
                // The keyring keeps what it held before, so the flag stays as it was.
                workspace_.banners.showToast(
                    [error = saved.error()](VornLanguage language) { return error.localizedDescription(language); },
                    "exclamationmark.triangle.fill", true);
            }
            // Moved only now, since the branches above still read the result and the notice keeps
            // its own copy of the error.
            if (done) done(std::move(saved));
        });
}

// The removal reports no result, so the flag drops as soon as the keyring calls back.
void KavoAIChatViewModel::clearBYOAPIKey(std::function<void()> done) {
    keychain_.remove(keychainService, keychainAccount,
                     [this, alive = std::weak_ptr<bool>(alive_), done = std::move(done)] {
                         if (!alive.lock()) return;
                         hasSavedBYOKey_.set(false);
                         if (done) done();
                     });
}

void KavoAIChatViewModel::refreshSprandelStatus(std::function<void()> done) {
    auto show = [this, alive = std::weak_ptr<bool>(alive_), done = std::move(done)](SprandelBridge::Health health) {
        if (!alive.lock()) return;
        sprandelConnected_.set(health.running);
        sprandelVersion_.set(health.version);
        if (done) done();
    };
    // The worker gets its own copy of the bridge and so reads no member from its thread. show is
    // passed as a copy because it is needed again when no worker could be started; either way the
    // state is published before done runs.
    const auto started =
        BackgroundWork::run<SprandelBridge::Health>([bridge = agentBrowser_] { return bridge.checkHealth(); }, show);
    // Unchecked counts as not connected: the assistant then offers no agent browser.
    if (!started) MainThread::post([show] { show({}); });
}

std::vector<VornAgentToolDefinition> KavoAIChatViewModel::agentTools() { return KavoAgentChatTools::definitions(); }

// Uses the bridge state last published and checks nothing itself: a bridge that came up since then
// reads as offline until refreshSprandelStatus has run again.
std::string KavoAIChatViewModel::buildSystemPrompt(VornLanguage language) const {
    return KavoAIChatSystemPrompt::build(workspace_, sprandelConnected_.get(), language);
}

}  // namespace vorn
