// The assistant end to end in the running application, against a local model server and the
// maker's credits gateway.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoAIChatBubble.hpp"
#include "app/Views/KavoAIChatMessageList.hpp"
#include "app/Views/KavoAIChatPanelView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Cloud/VornCreditsBalanceTexts.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornCreditsHeaderPill.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"

using namespace vorn;
using namespace vorn::test;

// A prompt to the configured local model server makes the model look at the chat page, type the
// reply into its composer and try to press Send; the reply waits in the composer, unsent, and the
// conversation says why.
TEST(VornKavoApplication, TheAssistantDraftsAReplyIntoThePageAndLeavesSendingToThePerson) {
    // The model's side is scripted in advance as one reply per request, so the number of requests
    // tells how far the turn got. The evidence comes from three places: the page's own state, the
    // requests at the model server and the history on disk.
    TemporaryDirectory temp;
    FixtureServer server;
    std::ifstream page(fixturePagesDirectory() / "agent-chat.html");
    server.addPage("/chat", std::string(std::istreambuf_iterator<char>(page), {}));
    FakeChatBackend model(FakeChatBackend::Dialect::ollama);
    using Reply = FakeChatBackend::Reply;
    model.answer(Reply::tools({{"c1", "extract", nlohmann::json::object()}}));
    model.answer(Reply::tools({{"c2", "fill", {{"value", "on my way"}}}}));
    model.answer(Reply::tools({{"c3", "click", {{"target", "#send"}, {"label", "Send"}}}}));
    // Is reached only if the turn goes on after the click on Send. The check for three requests
    // below expects it to stay unused.
    model.answer(Reply::text("Sent."));

    const auto storeDirectory = temp.path() / "store";
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
    KavoSettings settings;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, model.endpoint(), "llama3.2");
    writeStore(storeDirectory, {chat}, settings);

    // Shared between the step and the JavaScript callback, so the string stays alive if the answer
    // comes after the step is gone. It is read once more when the run has ended.
    auto pageValue = std::make_shared<std::string>();
    const auto outcome = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        // The first call starts the script in the page and later calls wait for its answer. A
        // failed evaluation stores "failed", which ends the wait too and is caught below because
        // it does not parse as an array.
        const auto readPage = [&pool, chat, pageValue, asked = false]() mutable {
            if (!asked) {
                asked = true;
                pool.evaluateJavaScriptString(
                    "JSON.stringify([document.getElementById('composer').textContent, window.events])", chat.id, "", 5,
                    [pageValue](auto result) { *pageValue = result ? *result : "failed"; });
            }
            return !pageValue->empty();
        };
        return Script::Steps{
            {"the chat page is live",
             [&vm, chat] {
                 // The service may have no entry in the map yet. Awake and no longer loading are
                 // both required, so the page's composer is there before the model is told to fill
                 // it.
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(chat.id);
                 return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
                        !state->second.isLoading;
             }},
            {"the prompt goes to the assistant",
             [&vm] {
                 vm.windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
                 vm.aiChatControl().runPrompt("reply 'on my way' to the last message");
                 // Checked right after the prompt, so the next step's "not running" means a turn
                 // that has ended and not one that never began.
                 return vm.aiChatControl().isRunning();
             }},
            {"the turn has ended", [&vm] { return !vm.aiChatControl().isRunning(); }},
            {"the page was read", readPage},
        };
    });
    EXPECT_EQ(outcome.failedStep, "");
    // With exceptions turned off, `parse` gives a discarded value for bad input. That value is no
    // array, so the next line reports the raw text instead of the test ending in a throw.
    const auto seen = nlohmann::json::parse(*pageValue, nullptr, false);
    ASSERT_TRUE(seen.is_array()) << *pageValue;
    EXPECT_EQ(seen[0], "on my way");
    for (const auto& event : seen[1]) EXPECT_NE(event, "send clicked");
    // One request each led to the extract, the fill and the click. A fourth would mean that the
    // model was asked again after the refusal.
    EXPECT_EQ(model.requests().size(), 3u) << "the refused Send ended the turn";

    KavoPersistenceStore reread(storeDirectory);
    const auto history = reread.loadAIChatHistory();
    // The user's prompt and the assistant's closing message. The latter carries all three steps,
    // the refused click included.
    ASSERT_EQ(history.size(), 2u);
    // `rfind` with position 0 tests for a prefix: it can match at the start only.
    EXPECT_EQ(history[1].text.rfind("Safety Gate:", 0), 0u) << history[1].text;
    EXPECT_EQ(history[1].steps.size(), 3u);
}

// A new user of the credits account: signs in with a device code from the header's wallet, asks
// the assistant on the default provider, reads the reply and sees the balance the answer reports
// in the header.
TEST(VornKavoApplication, ASignedInCreditsAccountRunsTheAssistantAndTheAnswersBalanceMovesThePill) {
    // The script follows the balance through three values: 2,500,000 micros after signing in,
    // 2,250,000 after the first answer and 2,000,000 after the second. Each is compared through
    // the pill's text, so the test covers the way from the gateway's answer to the header.
    TemporaryDirectory temp;
    FakeCreditsGateway gateway;
    // The person approves in the browser after the first poll.
    gateway.setDevicePolls({"authorization_pending"});
    gateway.chatReply = "Nothing is unread.";
    // In whole currency units, while the account counts in micros: 2.25 is the 2,250,000 that the
    // pill is checked for below.
    gateway.balanceAfterChat = 2.25;
    // The empty account folder makes the run start signed out, and both variables have to be in
    // place before the application starts.
    ScopedEnvironment accountFolder("QUILLMERE_ACCOUNT_DIR", (temp.path() / "account").string());
    ScopedEnvironment gatewayAddress("QUILLMERE_API_URL", gateway.baseURL());
    const auto storeDirectory = temp.path() / "store";
    // The default provider, whose endpoint is the gateway's.
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, KavoSettings()));
    auto options = optionsOn(storeDirectory);
    // Records the addresses that would go to a browser. The test keeps its own pointer to read
    // them while the application uses the opener through `options`.
    auto browser = std::make_shared<workspace::FakeURLOpener>();
    options.urlOpener = browser;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& account = *delegate.creditsStore();
        auto* window = delegate.windowController()->window();
        auto* pill = findWidget<VornCreditsHeaderPill>(*window);
        const auto language = vm.settingsEditing().state.language.get();
        const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
        // Formats with the same helper and a unit of 1,000 micros, so 2,500,000 micros are shown
        // as 2,500 credits in the running language.
        const auto credits = [language](std::int64_t micros) {
            return VornCreditsBalanceTexts::credits(
                {.availableMicros = micros, .creditUnitMicros = 1000, .email = std::nullopt}, language);
        };
        // Returns false while the popover has no such button. A step built on it can therefore be
        // tried again until the wallet has changed to the page with the button.
        const auto press = [pill](const std::string& name) {
            auto* button = buttonNamed(pill->popover(), name);
            if (button) click(*button);
            return button != nullptr;
        };
        // Looked up on each call, because the panel may not exist before the step that opens it.
        const auto panel = [window] { return findWidget<KavoAIChatPanelView>(*window); };
        return Script::Steps{
            {"the header's pill invites to connect the wallet",
             [pill, &account, t] {
                 // `pill` is null if the header has none. Testing it here makes the script fail at
                 // its first step, and the later steps can use the pointer without asking.
                 return pill && !account.state().get().isSignedIn &&
                        pill->label().get_text().raw() == t("Credits", "Kredi");
             }},
            {"the pill opens the wallet",
             [pill] {
                 click(*pill);
                 return pill->isPopoverPresented();
             }},
            {"the wallet shows the other sign-in options",
             [press, t] {
                 return press(t("Other sign-in options (Device Code, Connection Code)",
                                "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)"));
             }},
            {"Device Code starts the device sign-in",
             [press, t] { return press(t("Device Code", "Cihaz Koduyla Bağlan")); }},
            {"the browser opens the verification page and the wallet shows the code to type",
             [&gateway, browser, pill] {
                 // Comparing the whole list also shows that the page was opened once and nothing
                 // else was.
                 return browser->opened == std::vector<std::string>{gateway.baseURL() + "/device?code=WXYZ-1234"} &&
                        containsLabel(pill->popover(), "WXYZ-1234");
             }},
            {"the approval signs the account in and the pill shows the balance",
             [pill, &account, credits] {
                 // Waiting for the refresh to end keeps a signed-in state without its balance from
                 // passing. The gateway answers the first poll as pending, so this also covers a
                 // repeated poll.
                 return account.state().get().isSignedIn && !account.state().get().isRefreshing &&
                        pill->label().get_text().raw() == credits(2'500'000);
             }},
            {"the wallet closes and the assistant's panel opens",
             [pill, &vm, panel] {
                 pill->popover().popdown();
                 vm.windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
                 return panel() != nullptr;
             }},
            {"a prompt goes to the assistant",
             [panel, &vm] {
                 // Goes through the text field and the Return key, and so covers the composer as
                 // well, which a direct `runPrompt` would bypass.
                 panel()->composerField().setText("What is unread?");
                 pressKey(panel()->composerField(), GDK_KEY_Return);
                 return vm.aiChatControl().isRunning();
             }},
            {"the reply shows", [panel] { return containsLabel(*panel(), "Nothing is unread."); }},
            {"the balance the answer reported moves the pill",
             [pill, credits] { return pill->label().get_text().raw() == credits(2'250'000); }},
            screenshotStep(*window, "credits-assistant-journey.png"),
            // A proxy before the gateway answers with a page of its own, which keeps the gateway's headers.
            {"a second prompt goes to the assistant",
             [panel, &vm, &gateway] {
                 // Queued before the key press, so that it is in place when the second chat
                 // request arrives. The body is HTML with status 200, and the balance of 2 is
                 // found only in the headers.
                 gateway.queue("POST /v1/ai/chat/completions",
                               {200,
                                "<html><body>Upstream busy</body></html>",
                                false,
                                {{"Content-Type", "text/html"}, {"X-Quill-Available-Usd", "2"}}});
                 panel()->composerField().setText("And now?");
                 pressKey(panel()->composerField(), GDK_KEY_Return);
                 return vm.aiChatControl().isRunning();
             }},
            {"the answer that is no JSON is told as a failure",
             [&vm, panel] {
                 // The reply is the newest row. The cast gives null if that row is not a message
                 // bubble, and the step then waits.
                 auto* last = panel()->messageList().rows().get_last_child();
                 auto* reply = dynamic_cast<KavoAIChatBubble*>(last);
                 return !vm.aiChatControl().isRunning() && reply && reply->message().isError;
             }},
            {"and the balance its headers report moves the pill",
             [pill, credits] { return pill->label().get_text().raw() == credits(2'000'000); }},
        };
    });
    // Tested before the request log, since a script that stopped early explains missing requests
    // better than the counts below.
    EXPECT_EQ(run.failedStep, "");
    const auto chats = gateway.requestsTo("POST /v1/ai/chat/completions");
    // The second, unreadable answer must not lead to a repeated request, which would make three.
    ASSERT_EQ(chats.size(), 2u);
    EXPECT_EQ(chats[0].headers.at("authorization"), std::string("Bearer ") + FakeCreditsGateway::validToken);
    EXPECT_TRUE(chats[0].headers.at("x-quill-app").starts_with("VornKavo/"));
    const auto body = nlohmann::json::parse(chats[0].body);
    EXPECT_EQ(body["model"], "quillmere-auto");
    // The new prompt must be the last message of the body, whatever messages the application puts
    // before it.
    EXPECT_EQ(body["messages"].back()["content"], "What is unread?");
}

namespace {

// A stored conversation of `count` messages, each a few lines long in the drawer.
std::vector<VornAgentChatMessage> pastConversation(int count) {
    // Even numbers are the user's and odd ones the assistant's. With a count of 30 the last is
    // number 29, an answer, so the stored conversation has no open prompt of its own.
    std::vector<VornAgentChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        VornAgentChatMessage message;
        message.id = VornUUID::random();
        message.role = i % 2 == 0 ? VornAgentChatMessage::Role::user : VornAgentChatMessage::Role::assistant;
        message.text = "Message " + std::to_string(i) +
                       ": the review moved to Thursday, and the regional figures need a second look before then.";
        message.timestamp = std::chrono::system_clock::now();
        messages.push_back(std::move(message));
    }
    return messages;
}

// Whether the bubble of the message with `text` shows whole in the conversation's view.
bool showsWhole(KavoAIChatMessageList& list, const std::string& text) {
    // Finds the first bubble with exactly this text and measures it against the list's visible
    // area, not against the row container, which is taller than the view in a long conversation. A
    // message that is absent or has no computable bounds counts as not shown.
    for (auto* row = list.rows().get_first_child(); row; row = row->get_next_sibling()) {
        auto* bubble = dynamic_cast<KavoAIChatBubble*>(row);
        if (!bubble || bubble->message().text != text) continue;
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(GTK_WIDGET(bubble->gobj()), GTK_WIDGET(list.gobj()), &bounds)) return false;
        // Half a pixel is allowed at either edge for rounding. In a list 600 high, a bubble 120
        // high passes at y = 480, where it ends at 600, and fails at y = 481, where it ends at
        // 601.
        return bounds.origin.y >= -0.5F &&
               bounds.origin.y + bounds.size.height <= static_cast<float>(list.get_height()) + 0.5F;
    }
    return false;
}

}  // namespace

// A user with a long conversation quits while the assistant works on a prompt. After the restart the
// assistant opens at its newest message, which says that the turn was cut off; the note is kept.
TEST(VornKavoApplication, TheAssistantOpensAtItsNewestMessageWhichTellsOfATurnThatQuittingCutOff) {
    // Two runs share one store folder. The first is ended while a prompt is unanswered, and the
    // second must find the note about it, show it in view and leave it in the history.
    TemporaryDirectory temp;
    FakeChatBackend model(FakeChatBackend::Dialect::ollama);
    // This reply never completes, so the turn is still running when the script ends the first run.
    model.answer(FakeChatBackend::Reply::hanging());
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, model.endpoint(), "llama3.2");
    ASSERT_NO_FATAL_FAILURE(writeOneServiceStore(storeDirectory, settings));
    {
        // The block closes this store before the application opens one on the same folder. A
        // successful `flush` is required, as the run would otherwise start without the long
        // conversation that makes scrolling necessary.
        KavoPersistenceStore store(storeDirectory);
        store.saveAIChatHistory(pastConversation(30), KavoAIChatViewModel::storedMessageLimit);
        ASSERT_TRUE(store.flush());
    }

    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            {"a prompt waits for the model",
             [&vm, &model, asked = false]() mutable {
                 // `exchange` gives the old value and sets the flag, so the prompt is sent in the
                 // first pass only.
                 if (!std::exchange(asked, true)) {
                     vm.windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
                     vm.aiChatControl().runPrompt("What changed today?");
                 }
                 // Waiting for the request at the server makes sure that the quit falls into a
                 // turn the model has already been asked about, not one still being prepared.
                 return vm.aiChatControl().isRunning() && !model.requests().empty();
             }},
        };
    });
    ASSERT_EQ(run.failedStep, "");
    // The run must have been ended by its script. Any other end would not be the orderly quit
    // whose effect the second run examines.
    ASSERT_TRUE(run.endedByScript);

    const std::string note = "Interrupted: VornKavo closed before this answer arrived.";
    // Starts a new application on the same folder. The hanging model gets no further prompt, so
    // what the panel shows comes from the store.
    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        const auto panel = [window] { return findWidget<KavoAIChatPanelView>(*window); };
        return Script::Steps{
            {"the assistant's panel opens",
             [&vm, panel] {
                 vm.windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
                 return panel() != nullptr;
             }},
            {"it shows the newest message whole: the note of the turn cut off",
             [panel, note] { return showsWhole(panel()->messageList(), note); }},
            screenshotStep(*window, "assistant-after-restart.png"),
        };
    });
    EXPECT_EQ(run.failedStep, "");

    const auto history = KavoPersistenceStore(storeDirectory).loadAIChatHistory();
    // Needed before `size() - 2`, which would wrap around to a huge index on a shorter history.
    ASSERT_GE(history.size(), 2u);
    // Counted from the end, because the number of messages kept is subject to the store's limit.
    // The cut-off prompt must still be there, directly before its note.
    EXPECT_EQ(history[history.size() - 2].text, "What changed today?");
    EXPECT_EQ(history.back().text, note);
    EXPECT_TRUE(history.back().isError) << "kept out of what the model reads again";
}
