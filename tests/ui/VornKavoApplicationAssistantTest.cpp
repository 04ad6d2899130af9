// The assistant end to end in the running application, against a local model server.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"

using namespace vorn;
using namespace vorn::test;

// A prompt to the configured local model server makes the model look at the chat page, type the
// reply into its composer and try to press Send; the reply waits in the composer, unsent, and the
// conversation says why.
TEST(VornKavoApplication, TheAssistantDraftsAReplyIntoThePageAndLeavesSendingToThePerson) {
    TemporaryDirectory temp;
    FixtureServer server;
    std::ifstream page(std::filesystem::path(VORN_FIXTURE_PAGES_DIR) / "agent-chat.html");
    server.addPage("/chat", std::string(std::istreambuf_iterator<char>(page), {}));
    FakeChatBackend model(FakeChatBackend::Dialect::ollama);
    using Reply = FakeChatBackend::Reply;
    model.answer(Reply::tools({{"c1", "extract", nlohmann::json::object()}}));
    model.answer(Reply::tools({{"c2", "fill", {{"value", "on my way"}}}}));
    model.answer(Reply::tools({{"c3", "click", {{"target", "#send"}, {"label", "Send"}}}}));
    model.answer(Reply::text("Sent."));

    const auto storeDirectory = temp.path() / "store";
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
    KavoSettings settings;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, model.endpoint(), "llama3.2");
    writeStore(storeDirectory, {chat}, settings);

    auto pageValue = std::make_shared<std::string>();
    const auto outcome = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        const auto readPage = [&vm, chat, pageValue, asked = false]() mutable {
            if (!asked) {
                asked = true;
                vm.webPool().evaluateJavaScriptString(
                    "JSON.stringify([document.getElementById('composer').textContent, window.events])", chat.id, "", 5,
                    [pageValue](auto result) { *pageValue = result ? *result : "failed"; });
            }
            return !pageValue->empty();
        };
        return Script::Steps{
            {"the chat page is live",
             [&vm, chat] {
                 const auto& states = vm.runtimeStates().get();
                 const auto state = states.find(chat.id);
                 return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
                        !state->second.isLoading;
             }},
            {"the prompt goes to the assistant",
             [&vm] {
                 vm.showAIChatPanel();
                 vm.aiChatViewModel().runPrompt("reply 'on my way' to the last message");
                 return vm.aiChatViewModel().isRunning();
             }},
            {"the turn has ended", [&vm] { return !vm.aiChatViewModel().isRunning(); }},
            {"the page was read", readPage},
        };
    });
    EXPECT_EQ(outcome.failedStep, "");
    const auto seen = nlohmann::json::parse(*pageValue, nullptr, false);
    ASSERT_TRUE(seen.is_array()) << *pageValue;
    EXPECT_EQ(seen[0], "on my way");
    for (const auto& event : seen[1]) EXPECT_NE(event, "send clicked");
    EXPECT_EQ(model.requests().size(), 3u) << "the refused Send ended the turn";

    KavoPersistenceStore reread(storeDirectory);
    const auto history = reread.loadAIChatHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].text.rfind("Safety Gate:", 0), 0u) << history[1].text;
    EXPECT_EQ(history[1].steps.size(), 3u);
}
