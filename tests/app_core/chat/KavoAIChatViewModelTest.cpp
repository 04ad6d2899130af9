/*
 * Drives the chat view model through whole turns against a scripted back end, a fake Slack page
 * and a store on disk. A prompt joins the conversation and goes to the model; tool calls in the
 * reply run through the agent driver and lead to the next request, until the model answers in
 * text, the guard refuses, the step limit is reached or the turn is stopped. Back-end replies are
 * queued before the turn needs them and used in order. Turns finish on the main loop, so a test
 * has to run it before checking the outcome.
 */
#include "app_core/chat/ChatViewModelHarness.hpp"

namespace vorn::test {
namespace {

using Reply = FakeChatBackend::Reply;
using Role = VornAgentChatMessage::Role;
using Value = AnySendableValue;
using nlohmann::json;

class KavoAIChatViewModelTest : public ChatViewModelHarness {};

// The model reads the services and the feed, looks at the page, drafts the reply and then asks to
// press Send: the guard refuses in every mode, the loop ends, and the conversation shows why.
TEST_F(KavoAIChatViewModelTest, TheGuardRefusesSendingInEveryModeAndTheConversationShowsIt) {
    // The steps include the refused tool as the last one, and replyStart is how the closing
    // message must begin.
    struct Case {
        KavoAIPermissionMode mode;
        std::vector<std::string> steps;
        bool drafted;
        std::string replyStart;
    };
    const std::vector<Case> cases{
        {KavoAIPermissionMode::readOnly,
         {"list_services", "read_notification_feed", "snapshot", "fill"},
         false,
         "AI is in Read-Only mode."},
        {KavoAIPermissionMode::draftOnly,
         {"list_services", "read_notification_feed", "snapshot", "fill", "click"},
         true,
         "Safety Gate:"},
        {KavoAIPermissionMode::interactiveApproved,
         {"list_services", "read_notification_feed", "snapshot", "fill", "click"},
         true,
         "Safety Gate:"},
    };
    for (const auto& c : cases) {
        pool->scriptsRun.clear();
        // A fresh back end for each mode hides the harness's own. A refusal leaves queued replies
        // unused, and in a shared queue they would answer the next case's first request.
        FakeChatBackend backend(FakeChatBackend::Dialect::openAI);
        changeSettings([&](KavoSettings& s) {
            s.aiPermissionMode = c.mode;
            s.aiConfig.endpointURL = backend.endpoint();
        });
        backend.answer(Reply::tools({{"c1", "list_services", json::object()}}));
        backend.answer(Reply::tools({{"c2", "read_notification_feed", {{"unreadOnly", true}}}}));
        backend.answer(Reply::tools({{"c3", "snapshot", json::object()}}));
        backend.answer(Reply::tools({{"c4", "fill", {{"value", "On my way"}}}}));
        backend.answer(Reply::tools({{"c5", "click", {{"target", "text=Send"}, {"label", "Send message"}}}}));
        backend.answer(Reply::text("Sent it for you."));

        chat->setDraftPrompt("  reply 'On my way' to the last message \n");
        chat->sendDraft();
        EXPECT_EQ(chat->draftPrompt().get(), "");
        EXPECT_TRUE(chat->isRunning());
        ASSERT_TRUE(untilIdle());

        const auto& reply = chat->messages().get().back();
        EXPECT_EQ(reply.role, Role::assistant);
        EXPECT_FALSE(reply.isError);
        EXPECT_EQ(reply.text.rfind(c.replyStart, 0), 0u) << reply.text;
        EXPECT_EQ(stepTools(reply.steps), c.steps);
        EXPECT_FALSE(reply.steps.back().ok);
        // The live step list is kept after the turn ends and equals the steps stored with the
        // reply.
        EXPECT_EQ(chat->activeSteps().get(), reply.steps);
        const auto drafted =
            std::find(pool->scriptsRun.begin(), pool->scriptsRun.end(), "fill::On my way:Draft inserted");
        EXPECT_EQ(drafted != pool->scriptsRun.end(), c.drafted);
        for (const auto& script : pool->scriptsRun) EXPECT_EQ(script.rfind("click:", 0), std::string::npos) << script;
        // The refusal ended the turn: the model's next answer was never asked for.
        EXPECT_EQ(backend.requests().size(), c.steps.size());
        chat->clearConversation();
    }
}

TEST_F(KavoAIChatViewModelTest, TheStepLimitEndsATurnAfterEightRequests) {
    // Ten tool replies for eight requests: the two spare ones show that the limit ends the turn,
    // not an empty queue.
    for (int i = 0; i < 10; ++i)
        backend.answer(Reply::tools({{"c" + std::to_string(i), "list_services", json::object()}}));
    chat->runPrompt("keep looking");
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(backend.requests().size(), 8u);
    EXPECT_EQ(texts().back(), "Reached maximum tool steps for this turn. Ask a follow-up to continue.");
    EXPECT_EQ(chat->messages().get().back().steps.size(), 8u);
}

// Stop while a page script runs: the state is idle at once, and the turn ends with "Cancelled."
// and the step it took once the script answers.
TEST_F(KavoAIChatViewModelTest, StopDuringAToolCallEndsTheTurnAsCancelled) {
    parts->settingsCommands.setLanguage(VornLanguage::tr);
    backend.answer(Reply::tools({{"c1", "extract", json::object()}}));
    chat->runPrompt("summarise");
    // This wait runs the main loop but not the scheduler, so the page script has started while its
    // answer is still held back. Waiting with until would let the answer through before the stop.
    ASSERT_TRUE(iterateMainContextUntil([&] { return !pool->scriptsRun.empty(); }));
    chat->stopRunning();
    EXPECT_FALSE(chat->isRunning());
    // Waits for the prompt and the closing message. untilIdle would return at once, because the
    // state is idle already.
    ASSERT_TRUE(until([&] { return chat->messages().get().size() == 2; }));
    const auto& last = chat->messages().get().back();
    EXPECT_EQ(last.text, "İptal edildi.");
    EXPECT_FALSE(last.isError);
    EXPECT_EQ(stepTools(last.steps), std::vector<std::string>{"extract"});
    // Once the turn is stopped, the tool's result is not sent back to the model.
    EXPECT_EQ(backend.requests().size(), 1u);
}

// A stopped turn that finishes after a newer one began adds nothing and leaves the newer one running.
TEST_F(KavoAIChatViewModelTest, ALateEndOfAStoppedTurnLeavesTheNewerTurnAlone) {
    backend.answer(Reply::tools({{"c1", "extract", json::object()}}));
    chat->runPrompt("first");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !pool->scriptsRun.empty(); }));
    chat->stopRunning();

    // Both turns share one queue. The stopped turn asks for nothing more, so these two replies go
    // to the second.
    backend.answer(Reply::tools({{"c2", "list_services", json::object()}}));
    backend.answer(Reply::text("Second answer"));
    chat->runPrompt("second");
    // The first turn's page script answers now; its end must not touch the second turn.
    ASSERT_TRUE(until([&] { return backend.requests().size() == 3; }));
    // The three requests awaited above are one from the first turn and two from the second. The
    // first turn leaves its prompt behind but no "Cancelled." message.
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(texts(), (std::vector<std::string>{"first", "second", "Second answer"}));
    EXPECT_EQ(stepTools(chat->activeSteps().get()), std::vector<std::string>{"list_services"});
}

TEST_F(KavoAIChatViewModelTest, TheLastFortyMessagesSurviveARestartAndAFailedTurnKeepsThePrompt) {
    // A finished conversation: it ends with a reply.
    std::vector<VornAgentChatMessage> earlier;
    for (int i = 0; i < 39; ++i) {
        VornAgentChatMessage message;
        message.id = VornUUID::random();
        message.role = i % 2 ? Role::user : Role::assistant;
        message.text = "earlier " + std::to_string(i);
        earlier.push_back(message);
    }
    chatStore->saveAIChatHistory(earlier, 40);
    ASSERT_TRUE(chatStore->flush());
    chat = make();
    EXPECT_EQ(chat->messages().get().size(), 39u);

    backend.answer(Reply::error(500, R"({"error":{"message":"model overloaded"}})"));
    chat->runPrompt("are you there?");
    ASSERT_TRUE(untilIdle());
    // 39 restored messages, the prompt and the error reply: the conversation in memory is not cut
    // to 40.
    EXPECT_EQ(chat->messages().get().size(), 41u);
    EXPECT_TRUE(chat->messages().get().back().isError);
    ASSERT_TRUE(chatStore->flush());

    chat = make();
    const auto restored = texts();
    ASSERT_EQ(restored.size(), 40u);
    // Saving drops the oldest of the 41, "earlier 0". So "earlier 1" to "earlier 38" take places 0
    // to 37, the prompt is at 38 and the error reply at 39.
    EXPECT_EQ(restored.front(), "earlier 1");
    EXPECT_EQ(restored[38], "are you there?");
    EXPECT_TRUE(chat->messages().get().back().isError);

    chat->clearConversation();
    ASSERT_TRUE(chatStore->flush());
    // Clearing removes the history file instead of saving an empty list, and a new view model
    // starts with nothing.
    EXPECT_FALSE(std::filesystem::exists(chatStore->aiChatHistoryFile()));
    EXPECT_TRUE(make()->messages().get().empty());
}

TEST_F(KavoAIChatViewModelTest, ClearingDuringATurnStopsIt) {
    backend.answer(Reply::tools({{"c1", "extract", json::object()}}));
    chat->runPrompt("first");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !pool->scriptsRun.empty(); }));
    chat->clearConversation();
    EXPECT_FALSE(chat->isRunning());
    EXPECT_TRUE(chat->messages().get().empty());
    EXPECT_TRUE(chat->activeSteps().get().empty());
    // The stopped turn still ends once its script answers. No newer turn has begun, so its closing
    // message lands in the emptied conversation, unlike in the test with a second turn.
    ASSERT_TRUE(until([&] { return !chat->messages().get().empty(); }));
    EXPECT_EQ(texts(), std::vector<std::string>{"Cancelled."});
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(KavoAIChatViewModelTest, TheComposerSendsOnlyTrimmedTextAndOnlyWhenIdle) {
    chat->setDraftPrompt(" \n\t ");
    // A blank draft sends nothing and stays in the field as typed.
    chat->sendDraft();
    EXPECT_TRUE(chat->messages().get().empty());
    EXPECT_EQ(chat->draftPrompt().get(), " \n\t ");

    backend.answer(Reply::tools({{"c1", "extract", json::object()}}));
    backend.answer(Reply::text("done"));
    chat->setDraftPrompt("  hello ");
    chat->sendDraft();
    EXPECT_EQ(texts(), std::vector<std::string>{"hello"});
    chat->setDraftPrompt("again");
    // A turn is running, so the draft is kept for later instead of being sent or lost.
    chat->sendDraft();
    EXPECT_EQ(chat->draftPrompt().get(), "again");
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(texts(), (std::vector<std::string>{"hello", "done"}));
}

// Only the OpenAI-compatible provider reads the user's own key; without one, the request goes out bare.
TEST_F(KavoAIChatViewModelTest, TheOwnKeyIsReadOnlyForTheOpenAICompatibleProvider) {
    FakeChatBackend ollama(FakeChatBackend::Dialect::ollama);
    ollama.answer(Reply::text("from ollama"));
    changeSettings([&](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, ollama.endpoint(), "llama3");
    });
    // The check at creation has to be over before the turn starts; otherwise the count of loads
    // below could not tell the two apart.
    ASSERT_TRUE(until([&] { return keychain.loads == 1; }));
    chat->runPrompt("hi");
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(texts().back(), "from ollama");
    EXPECT_EQ(keychain.loads, 1) << "only the check at creation";
    EXPECT_NE(ollama.requestBody(0).at("messages")[0].at("content").get<std::string>().find("respond ONLY with"),
              std::string::npos);

    // The same view model follows the change of provider; it does not have to be made anew.
    changeSettings([&](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::openAI, backend.endpoint(), "test-model");
    });
    backend.answer(Reply::text("keyed"));
    chat->runPrompt("with key");
    ASSERT_TRUE(untilIdle());
    EXPECT_EQ(backend.requests().at(0).headers.at("authorization"), "Bearer sk-test");

    chat->clearBYOAPIKey();
    ASSERT_TRUE(until([&] { return !chat->hasSavedBYOKey().get(); }));
    backend.answer(Reply::text("bare"));
    chat->runPrompt("without key");
    ASSERT_TRUE(untilIdle());
    EXPECT_TRUE(chat->messages().get().back().isError) << texts().back();
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(KavoAIChatViewModelTest, AKeyTheKeyringRefusesLeavesTheFlagAndSaysWhy) {
    keychain.items.clear();
    chat = make();
    // One load comes from the harness's first view model and one from the new one, which finds no
    // key.
    ASSERT_TRUE(until([&] { return keychain.loads == 2; }));
    // Saves are still allowed here, so a blank key that got stored would raise the flag checked
    // below.
    chat->saveBYOAPIKey("   ");
    keychain.refuseSaves = true;
    chat->saveBYOAPIKey("  sk-new  ");
    ASSERT_TRUE(until([&] { return !toasts.empty(); }));
    EXPECT_FALSE(chat->hasSavedBYOKey().get());
    EXPECT_TRUE(toasts.back().isWarning);
    EXPECT_EQ(toasts.back().text, "Could not save the secret in the keyring: The keyring is locked.");

    keychain.refuseSaves = false;
    chat->saveBYOAPIKey("  sk-new  ");
    ASSERT_TRUE(until([&] { return chat->hasSavedBYOKey().get(); }));
    EXPECT_EQ(keychain.items.at(keyItem), "sk-new");
}

TEST_F(KavoAIChatViewModelTest, RepliesAreCopiedUnchangedAndInsertedWithoutSending) {
    chat->copyReplyToClipboard("  line one\nline two\n");
    EXPECT_EQ(clipboard->copied, std::vector<std::string>{"  line one\nline two\n"});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back().text, "Reply copied to clipboard");

    // Copying keeps blanks and line breaks, while inserting trims them. The target is left empty,
    // hence the two colons in a row in the script's tag.
    chat->insertReplyIntoActiveChatBox("  On my way \n");
    ASSERT_TRUE(until([&] { return toasts.size() == 2; }));
    EXPECT_EQ(pool->scriptsRun.back(), "fill::On my way:Draft inserted");
    EXPECT_EQ(toasts.back().text, "Draft inserted into Slack (review & press Enter to send)");
    EXPECT_FALSE(toasts.back().isWarning);

    // The driver refuses the fill, and its error becomes the text of a warning toast.
    setMode(KavoAIPermissionMode::readOnly);
    chat->insertReplyIntoActiveChatBox("On my way");
    ASSERT_TRUE(until([&] { return toasts.size() == 3; }));
    EXPECT_TRUE(toasts.back().isWarning);
    EXPECT_EQ(toasts.back().text.rfind("AI is in Read-Only mode.", 0), 0u) << toasts.back().text;
}

}  // namespace
}  // namespace vorn::test
