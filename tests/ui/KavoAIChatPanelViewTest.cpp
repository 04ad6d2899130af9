#include "ui/AIChatPanelFixture.hpp"

namespace vorn::test::workspace {
namespace {

// In every language each text of the panel shows whole in the drawer: the quick actions wrap onto rows,
// starting at the side the text starts, the composer's hint wraps in its field, and no label is cut short.
TEST_F(KavoAIChatPanelViewTest, EveryTextShowsWholeInEveryLanguage) {
    for (const auto language : VornLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        // As the main view turns its widgets for the language.
        VornLayoutDirection::apply(*panel, language);
        ASSERT_TRUE(laidOut());
        const auto width = static_cast<float>(panel->get_width());
        EXPECT_EQ(panel->get_width(), KavoRightDrawerView::width) << "the panel must fit the drawer";
        std::vector<Gtk::Label*> labels;
        collectShownLabels(*panel, labels);
        for (auto* label : labels) {
            SCOPED_TRACE(label->get_text().raw());
            EXPECT_FALSE(label->get_layout()->is_ellipsized());
            const auto bounds = boundsIn(*label, *panel);
            EXPECT_GE(bounds.origin.x, -0.5F);
            EXPECT_LE(bounds.origin.x + bounds.size.width, width + 0.5F);
        }
        auto& field = panel->composerField();
        const auto hint = boundsIn(const_cast<Gtk::Label&>(field.placeholder()), field);
        EXPECT_TRUE(field.placeholder().get_mapped());
        EXPECT_LE(hint.origin.y + hint.size.height, static_cast<float>(field.get_height()) + 0.5F)
            << "the whole hint is inside the field";
        const auto actions = KavoAIChatPrompts::quickActions(language);
        auto* first = buttonNamed(*panel, actions.front().title);
        ASSERT_NE(first, nullptr);
        const auto start = boundsIn(*first, *panel);
        // Within the row's padding of the side where the text starts.
        if (language.isRTL())
            EXPECT_GE(start.origin.x + start.size.width, width - 16) << "the first action is on the right";
        else
            EXPECT_LE(start.origin.x, 16) << "the first action is on the left";
        if (language == VornLanguage::en || language == VornLanguage::ru || language == VornLanguage::ar)
            screenshot(fmt::format("ai-chat-panel-{}.png", language.rawValue()));
    }
}

TEST_F(KavoAIChatPanelViewTest, APromptShowsItsStepsAndTheReplyAndStopEndsATurn) {
    EXPECT_TRUE(shows("Shared Quillmere AI Agent"));
    EXPECT_TRUE(containsLabel(*panel, "Draft Safe"));
    EXPECT_TRUE(containsLabel(*panel, "llama3.2"));
    EXPECT_TRUE(containsLabel(*panel, "Context: A"));
    EXPECT_FALSE(panel->sendOrStopButton().get_sensitive()) << "nothing typed yet";
    auto& field = panel->composerField();
    field.setText("Two");
    EXPECT_FALSE(pressKey(field, GDK_KEY_Return, GDK_SHIFT_MASK)) << "Shift+Return is left to the text, for a new line";
    EXPECT_FALSE(chat->isRunning());
    // The field grows with a draft to a few lines; a longer one scrolls inside it. The text view lays its
    // lines out in idle time, which on a busy machine runs frames later, and each part laid out resizes the
    // field in the next frame: the height counts once a frame has passed with nothing left to lay out (an
    // idle of the default priority runs only then) and the height has not changed across it.
    const auto heightWith = [&](int lines) {
        std::string draft = "line";
        for (int i = 1; i < lines; ++i) draft += "\nline";
        field.setText(draft);
        int height = -1;
        for (int pass = 0; pass < 100; ++pass) {
            EXPECT_TRUE(iterateMainContextUntil(afterFrames(window, 1)));
            bool idle = false;
            Glib::signal_idle().connect_once([&idle] { idle = true; });
            EXPECT_TRUE(iterateMainContextUntil([&idle] { return idle; }));
            const int now = field.get_height();
            if (std::exchange(height, now) == now) break;
        }
        return height;
    };
    const int one = heightWith(1);
    const int three = heightWith(3);
    EXPECT_GT(three, 2 * one);
    EXPECT_EQ(heightWith(40), heightWith(20)) << "no taller than its cap";
    EXPECT_LT(heightWith(40), 8 * one);
    field.setText("");

    backend.answer(Reply::tools({{"c1", "list_services", nlohmann::json::object()}}));
    backend.answer(Reply::text("**A** has nothing unread. See [the guide](https://help.example/a)."));
    type("  What is unread? ");
    EXPECT_TRUE(containsText(*panel, "What is unread?"));
    EXPECT_TRUE(containsLabel(*panel, "AI Agent is working…"));
    EXPECT_FALSE(buttonNamed(*panel, "Unread Summary")->get_sensitive());
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning(); }));
    // The reply is shown as text: its Markdown markers are gone, nothing of it became markup.
    ASSERT_TRUE(shows("A has nothing unread. See the guide."));
    EXPECT_TRUE(containsLabel(*panel, "list_services"));
    EXPECT_NE(buttonNamed(*panel, "Copy"), nullptr);
    EXPECT_NE(buttonNamed(*panel, "Insert as Draft"), nullptr);
    EXPECT_TRUE(buttonNamed(*panel, "Unread Summary")->get_sensitive());
    screenshot("ai-chat-panel-en.png");

    backend.answer(Reply::hanging());
    type("Summarise everything");
    ASSERT_TRUE(iterateMainContextUntil([&] { return backend.requests().size() == 3; }));
    EXPECT_EQ(VornTooltip::text(panel->sendOrStopButton()), "Stop");
    click(panel->sendOrStopButton());
    EXPECT_FALSE(chat->isRunning());
    ASSERT_TRUE(shows("Cancelled."));
    EXPECT_FALSE(containsLabel(*panel, "AI Agent is working…"));

    // An error reply keeps its asterisks and offers no copy.
    backend.answer(Reply::error(500, R"({"error":"**boom**"})"));
    type("again");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning() && chat->messages().get().size() == 6; }));
    EXPECT_TRUE(chat->messages().get().back().isError);

    vm->settingsCommands().setLanguage(VornLanguage::tr);
    ASSERT_TRUE(shows("AI Asistan"));
    EXPECT_TRUE(containsLabel(*panel, "Okunmamışları Özetle"));
    EXPECT_TRUE(containsLabel(*panel, "Taslak Güvenli"));
    screenshot("ai-chat-panel-tr.png");

    chat->clearConversation();
    ASSERT_TRUE(shows("Ortak Quillmere AI Ajanı"));
}

TEST_F(KavoAIChatPanelViewTest, TheSettingsButtonsOpenTheAITabAndChipsSendTheirPrompt) {
    click(*buttonNamed(*panel, "AI & Model Settings"));
    EXPECT_TRUE(vm->presentation().showSettingsSheet().get());
    EXPECT_EQ(vm->presentation().settingsInitialTab().get(), "ai");

    backend.answer(Reply::text("Formal draft ready."));
    click(*buttonNamed(*panel, "Formal"));
    ASSERT_FALSE(chat->messages().get().empty());
    EXPECT_EQ(chat->messages().get().front().text,
              "Read the latest messages in A and draft a professional, formal reply into the composer without "
              "sending it.");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning(); }));

    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.aiPermissionMode = KavoAIPermissionMode::readOnly; });
    ASSERT_TRUE(shows("Read-Only"));
}

// Signed out of the credits account, a prompt on the gateway sends nothing and asks, in the user's
// language, to sign in or choose another provider, with a button to the settings' AI card; a
// provider that needs the user's own key still says that the key is missing.
TEST_F(KavoAIChatPanelViewTest, SignedOutOfTheCreditsAccountTheAssistantOffersSignInInsteadOfAKeyError) {
    FakeChatBackend gateway(FakeChatBackend::Dialect::gateway);
    const std::string offer = "Anmelden oder Anbieter wählen";
    vm->settingsCommands().setLanguage(VornLanguage::de);
    vm->settingsCommands().updateSettings([&](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::openAI, gateway.endpoint(), "gpt-4o-mini");
    });
    type("Was ist ungelesen?");
    ASSERT_TRUE(shows("Für diesen Anbieter ist ein API-Schlüssel oder ein Quillmere-Guthaben-Token erforderlich."));
    EXPECT_EQ(buttonNamed(*panel, offer), nullptr);

    vm->settingsCommands().updateSettings([&](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::quillmereCredits, gateway.endpoint(), "quillmere-auto");
    });
    type("Was ist ungelesen?");
    ASSERT_TRUE(
        shows("Melden Sie sich bei Quillmere-Guthaben an, um den Assistenten zu nutzen, oder wählen Sie "
              "einen anderen KI-Anbieter."));
    EXPECT_TRUE(chat->messages().get().back().isError) << "kept out of what the model is sent later";
    EXPECT_TRUE(gateway.requests().empty());
    screenshot("ai-chat-panel-signed-out-de.png");
    auto* button = buttonNamed(*panel, offer);
    ASSERT_NE(button, nullptr);
    click(*button);
    EXPECT_TRUE(vm->presentation().showSettingsSheet().get());
    EXPECT_EQ(vm->presentation().settingsInitialTab().get(), "ai");

    // The notice says what to do now, so it reads in the language shown now, as its button does.
    vm->settingsCommands().setLanguage(VornLanguage::en);
    ASSERT_TRUE(shows("Sign in to Quillmere Credits to use the assistant, or choose another AI provider."));
    EXPECT_NE(buttonNamed(*panel, "Sign In or Choose Provider"), nullptr);
    const std::string german =
        "Melden Sie sich bei Quillmere-Guthaben an, um den Assistenten zu nutzen, oder wählen Sie "
        "einen anderen KI-Anbieter.";
    EXPECT_FALSE(containsLabel(*panel, german) || containsText(*panel, german));
}

// The panel opens at the newest message. A reader in the middle of the conversation keeps their place
// while the list changes around them; a reader at the end stays there, down to the last line of a tool
// turn's answer, as drawn.
TEST_F(KavoAIChatPanelViewTest, TheListKeepsTheReadersPlaceAndFollowsTheEndOnlyFromThere) {
    reopenWith(longConversation(20));
    ASSERT_TRUE(laidOut());
    ASSERT_GT(scroll()->get_upper(), 3 * scroll()->get_page_size()) << "the conversation must outgrow the view";
    EXPECT_TRUE(atEnd()) << "a panel opens at the newest message";
    const auto newest = inView(chat->messages().get().back().id);
    EXPECT_LE(newest.origin.y + newest.size.height, scroll()->get_page_size()) << "and shows it whole";

    scroll()->set_value(scroll()->get_upper() / 2);
    ASSERT_TRUE(laidOut());
    auto read = firstInView();
    auto top = inView(read).origin.y;
    const auto keepsPlace = [&](const std::string& change, const std::function<void()>& make) {
        SCOPED_TRACE(change);
        make();
        ASSERT_TRUE(laidOut());
        EXPECT_NEAR(inView(read).origin.y, top, 1);
        EXPECT_FALSE(atEnd());
    };
    keepsPlace("a new language", [&] { vm->settingsCommands().setLanguage(VornLanguage::de); });
    keepsPlace("right to left", [&] { vm->settingsCommands().setLanguage(VornLanguage::ar); });
    keepsPlace("no service to insert into", [&] {
        for (const auto& service : {a, b, c}) vm->serviceListCommands().removeService(service.id);
    });
    ASSERT_FALSE(vm->serviceListing().selection.selectedService());
    keepsPlace("another language", [&] { vm->settingsCommands().setLanguage(VornLanguage::en); });

    // The user's own message brings the list to the end; a reply that comes once they have scrolled away
    // leaves them where they are.
    Gate replyGate;
    auto gated = Reply::stream({FakeChatBackend::ollamaLine(longReply, true)});
    gated.beforePiece = [&](std::size_t) { replyGate.waitOpen(); };
    backend.answer(std::move(gated));
    type("What needs attention?");
    ASSERT_TRUE(laidOut());
    EXPECT_TRUE(atEnd()) << "the message just sent is in view";
    scroll()->set_value(scroll()->get_upper() / 2);
    ASSERT_TRUE(laidOut());
    read = firstInView();
    top = inView(read).origin.y;
    replyGate.open();
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning(); }));
    ASSERT_EQ(chat->messages().get().back().text, longReply);
    ASSERT_TRUE(laidOut());
    EXPECT_NEAR(inView(read).origin.y, top, 1);
    EXPECT_FALSE(atEnd());

    // Back at the end, the list follows a tool turn: its live steps, then the answer that takes their place.
    scroll()->set_value(scroll()->get_upper());
    ASSERT_TRUE(laidOut());
    backend.answer(Reply::tools({{"c1", "list_services", nlohmann::json::object()}}));
    backend.answer(Reply::tools({{"c2", "list_services", nlohmann::json::object()}}));
    backend.answer(Reply::text(longReply + " That is all."));
    type("And now?");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning(); }));
    ASSERT_TRUE(laidOut());
    EXPECT_TRUE(atEnd());
    const auto answer = inView(chat->messages().get().back().id);
    EXPECT_LE(answer.origin.y + answer.size.height, scroll()->get_page_size()) << "the whole answer is in view";
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    ASSERT_TRUE(laidOut());
    EXPECT_TRUE(atEnd()) << "a new language keeps a reader at the end there";
    screenshot("ai-chat-panel-after-tool-turn.png");
}

// During a turn only its own rows are built: the user's message once, a row for each live step, then the
// reply. The conversation's other bubbles stay the very widgets they were.
TEST_F(KavoAIChatPanelViewTest, ATurnBuildsOnlyItsOwnRows) {
    reopenWith(longConversation(3));
    ASSERT_TRUE(laidOut());
    HeldWidgets held;
    const auto before = rows();
    ASSERT_EQ(before.size(), 3u);
    for (auto* row : before) held.hold(row);
    Gtk::Widget* sent = nullptr;
    std::vector<Gtk::Widget*> stepRows;
    int stepsSeen = 0;
    // Runs after the panel has shown the step.
    auto watch = chat->activeSteps().signalChanged().connect([&](const std::vector<VornAgentStepRecord>& steps) {
        if (steps.empty()) return;
        ++stepsSeen;
        const auto now = rows();
        ASSERT_EQ(now.size(), 5u) << "the conversation, the message sent and the running card";
        EXPECT_EQ(std::vector(now.begin(), now.begin() + 3), before);
        if (!sent) held.hold(sent = now[3]);
        EXPECT_EQ(now[3], sent);
        ASSERT_NE(dynamic_cast<KavoAIChatRunningCard*>(now[4]), nullptr);
        std::vector<Gtk::Widget*> shown;
        collectStepRows(*now[4], shown);
        ASSERT_EQ(shown.size(), steps.size());
        EXPECT_EQ(std::vector(shown.begin(), shown.end() - 1), stepRows) << "the rows shown stay";
        held.hold(shown.back());
        stepRows = shown;
    });
    backend.answer(Reply::tools({{"c1", "list_services", nlohmann::json::object()}}));
    backend.answer(Reply::tools({{"c2", "list_services", nlohmann::json::object()}}));
    backend.answer(Reply::text("Both lists are the same."));
    type("List the services twice");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chat->isRunning(); }));
    watch.disconnect();
    EXPECT_EQ(stepsSeen, 2);
    const auto after = rows();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 4), (std::vector{before[0], before[1], before[2], sent}));
    auto* reply = dynamic_cast<KavoAIChatBubble*>(after[4]);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->message().text, "Both lists are the same.");
}

}  // namespace
}  // namespace vorn::test::workspace
