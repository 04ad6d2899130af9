#pragma once

#include "app/Agent/KavoAgentChatToolExecutor.hpp"
#include "app/Interfaces/KavoAIChatControl.hpp"
#include "app/Interfaces/KavoAgentActions.hpp"
#include "app/Interfaces/KavoClipboardWriter.hpp"
#include "app/ViewModels/Needs/KavoAgentWorkspace.hpp"
#include "core/Services/KavoApplicationID.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Cloud/SprandelBridge.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/Cloud/VornAgentChatEngine.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/Cloud/VornKeychainStore.hpp"
#include "kit/Utilities/Published.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The state behind the assistant panel: the conversation with the AI model, the composer text,
// the running turn and its tool steps. A prompt runs the agent loop with the assistant's tools
// through the agent driver; the last 40 messages are kept in the store; replies can be copied or
// typed into the open service without being sent; the user's own key lives in the keyring. One
// turn runs at a time: each turn carries a number, and what a stopped turn reports after a newer
// one began is dropped. Main thread only.
class KavoAIChatViewModel final : public KavoAIChatControl {
public:
    static constexpr int maxSteps = 8;
    static constexpr int storedMessageLimit = 40;
    static constexpr const char* keychainService = kavoApplicationID;
    static constexpr const char* keychainAccount = "vornkavo.byo.apikey";

    // Everything is held without ownership but the clipboard and the credits account; all of it
    // outlives the view model. The chat writes in the language the workspace's settings publish and
    // shows its notices in the workspace's banners. The gateway signs in through the credits account.
    struct Dependencies {
        std::optional<KavoAgentWorkspace> workspace;
        KavoAgentActions* driver = nullptr;
        KavoPersistenceStore* store = nullptr;
        VornKeychainStore* keychain = nullptr;
        std::shared_ptr<KavoClipboardWriter> clipboard;
        SprandelBridge agentBrowser;
        std::shared_ptr<VornAICreditsAccount> creditsAccount;
    };

    // Loads the stored conversation, noting a turn that quitting cut off, then checks the keyring and the
    // agent browser in the background.
    explicit KavoAIChatViewModel(Dependencies dependencies);
    // Stops a running turn; nothing it reports afterwards reaches anyone.
    ~KavoAIChatViewModel() override;
    KavoAIChatViewModel(const KavoAIChatViewModel&) = delete;
    KavoAIChatViewModel& operator=(const KavoAIChatViewModel&) = delete;

    const Published<std::vector<VornAgentChatMessage>>& messages() const { return messages_; }
    const Published<std::string>& draftPrompt() const { return draftPrompt_; }
    const Published<bool>& running() const { return running_; }
    // The current or last turn's steps, in the order they ran.
    const Published<std::vector<VornAgentStepRecord>>& activeSteps() const { return activeSteps_; }
    const Published<bool>& hasSavedBYOKey() const { return hasSavedBYOKey_; }
    const Published<bool>& sprandelConnected() const { return sprandelConnected_; }
    const Published<std::optional<std::string>>& sprandelVersion() const { return sprandelVersion_; }
    // The message that asks the user to sign in to the credits account or choose another provider,
    // under which the panel offers the AI settings. Not stored: after a restart its text alone remains.
    const Published<std::optional<VornUUID>>& signInNoticeID() const { return signInNoticeID_; }
    // That message's text, which the panel writes in the language it shows while the notice stands.
    static std::string signInNoticeText(VornLanguage language);

    void setDraftPrompt(std::string text) { draftPrompt_.set(std::move(text)); }
    // Runs the trimmed composer text unless it is blank or a turn runs (the text then stays).
    void sendDraft();

    bool isRunning() const override { return running_.get(); }
    // Callers start a prompt only while no turn runs.
    void runPrompt(const std::string& text) override;
    // The turn ends with "Cancelled." when it next checks, or with the error of a request it cut off.
    void stopRunning() override;
    // Stops the turn, empties the conversation and deletes its file.
    void clearConversation();

    void copyReplyToClipboard(const std::string& text);
    // Types the trimmed text into the selected (else first) service's message box without sending it.
    void insertReplyIntoActiveChatBox(const std::string& text);

    // A blank key changes nothing and reports nothing; a key the keyring refuses leaves the flag and
    // tells the user why. `done`, when given, gets the keyring's answer once the flag is published.
    void saveBYOAPIKey(const std::string& key, VornKeychainStore::SaveCompletion done = {});
    void clearBYOAPIKey(std::function<void()> done = {});
    // `done`, when given, runs on the main loop once the state is published.
    void refreshSprandelStatus(std::function<void()> done = {});

    static std::vector<VornAgentToolDefinition> agentTools();
    std::string buildSystemPrompt(VornLanguage language) const;

private:
    using Role = VornAgentChatMessage::Role;
    struct TurnStart {
        std::uint64_t turn = 0;
        VornAgentChatEngine::LoopRequest request;
        VornLanguage language = VornLanguage::en;
    };

    void noteInterruptedTurn();
    void startLoop(TurnStart start);
    void finishTurn(std::uint64_t turn, tl::expected<std::string, VornAIFailure> outcome, VornLanguage language,
                    VornAIProvider provider);
    void append(Role role, std::string text, bool isError, VornUUID id = VornUUID::random());
    void persistHistory();
    std::string selectedServiceName() const;

    KavoAgentWorkspace workspace_;
    KavoAgentActions& driver_;
    KavoPersistenceStore& store_;
    VornKeychainStore& keychain_;
    std::shared_ptr<KavoClipboardWriter> clipboard_;
    SprandelBridge agentBrowser_;
    VornAgentChatEngine engine_;
    KavoAgentChatToolExecutor executor_;

    OwnedPublished<std::vector<VornAgentChatMessage>, KavoAIChatViewModel> messages_;
    OwnedPublished<std::string, KavoAIChatViewModel> draftPrompt_;
    OwnedPublished<bool, KavoAIChatViewModel> running_;
    OwnedPublished<std::vector<VornAgentStepRecord>, KavoAIChatViewModel> activeSteps_;
    OwnedPublished<bool, KavoAIChatViewModel> hasSavedBYOKey_;
    OwnedPublished<bool, KavoAIChatViewModel> sprandelConnected_;
    OwnedPublished<std::optional<std::string>, KavoAIChatViewModel> sprandelVersion_;
    OwnedPublished<std::optional<VornUUID>, KavoAIChatViewModel> signInNoticeID_;

    // The number of the newest turn; a report tagged with an older one is dropped.
    std::uint64_t currentTurn_ = 0;
    std::shared_ptr<Cancellation> cancellation_;
    // Callbacks hold this weakly and do nothing once the view model is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
