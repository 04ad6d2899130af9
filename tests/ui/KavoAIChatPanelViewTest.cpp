#include "app/Views/KavoAIChatPanelView.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "app/ViewModels/KavoAIChatViewModel.hpp"
#include "app/ViewState/KavoAIChatPrompts.hpp"
#include "app/Views/KavoAIChatBubble.hpp"
#include "app/Views/KavoAIChatMessageList.hpp"
#include "app/Views/KavoAIChatMessageText.hpp"
#include "app/Views/KavoAIChatRunningCard.hpp"
#include "app/Views/KavoAIChatStepRow.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "app_core/chat/MemoryKeychain.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "ui/SignedOutCreditsAccount.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

using Reply = FakeChatBackend::Reply;
using Role = VornAgentChatMessage::Role;

// A conversation of `count` messages, each a few lines long in the drawer, that ends with a reply as a
// finished one does.
std::vector<VornAgentChatMessage> longConversation(int count) {
    std::vector<VornAgentChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        VornAgentChatMessage message;
        message.id = VornUUID::random();
        message.role = (count - i) % 2 == 0 ? Role::user : Role::assistant;
        message.text = fmt::format(
            "Message {}: the team moved the review to Thursday, and the figures for the "
            "regional accounts still need a second look before then.",
            i);
        message.timestamp = std::chrono::system_clock::now();
        messages.push_back(std::move(message));
    }
    return messages;
}

// A reply long enough to wrap over many lines.
const std::string longReply =
    "Here is what needs attention: A has two unread threads about the release, B asks for the figures of the "
    "regional accounts by Thursday, and C has a reminder about the planning review. Nothing else is waiting; "
    "the rest of the services are quiet and their feeds hold only read items.";

// Holds widgets alive, so that a widget built later never takes the address of one that went.
class HeldWidgets {
public:
    HeldWidgets() = default;
    HeldWidgets(const HeldWidgets&) = delete;
    HeldWidgets& operator=(const HeldWidgets&) = delete;
    ~HeldWidgets() {
        for (auto* widget : widgets_) g_object_unref(widget->gobj());
    }
    void hold(Gtk::Widget* widget) {
        g_object_ref(widget->gobj());
        widgets_.push_back(widget);
    }

private:
    std::vector<Gtk::Widget*> widgets_;
};

// The step rows under `root`, top to bottom.
void collectStepRows(Gtk::Widget& root, std::vector<Gtk::Widget*>& rows) {
    if (dynamic_cast<KavoAIChatStepRow*>(&root)) rows.push_back(&root);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) collectStepRows(*child, rows);
}

bool containsText(Gtk::Widget& widget, const std::string& text) { return containsLabel(widget, text); }

// The panel on a real workspace and chat view model, talking to a local Ollama-protocol back end.
class KavoAIChatPanelViewTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        VornGlassStyle::install();
        makeWithABC();
        vm->settingsEditing().updateSettings([this](KavoSettings& s) {
            s.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, backend.endpoint(), "llama3.2");
        });
        driver = std::make_unique<KavoAgentActionDriver>(*vm, scripts, scheduler);
        window.set_default_size(KavoRightDrawerView::width, 640);
        // The drawer's dark ground, which the panel's translucent surfaces are drawn for.
        VornComputedStyle::set(window, {{"background-color", "#151a24"}});
        open();
        window.present();
    }
    // A new chat view model on what the store holds, and a new panel on it.
    void open() {
        KavoAIChatViewModel::Dependencies d;
        d.workspace = vm.get();
        d.host = vm.get();
        d.driver = driver.get();
        d.store = store.get();
        d.keychain = &keychain;
        d.clipboard = clipboard;
        d.agentBrowser = SprandelBridge(RecordingHttpServer::unusedPort(), directory / "agent-browser");
        d.creditsAccount = signedOutCreditsAccount();
        chat = std::make_unique<KavoAIChatViewModel>(std::move(d));
        panel = Gtk::make_managed<KavoAIChatPanelView>(*vm, *chat);
        window.set_child(*panel);
    }
    // The panel opened again on a conversation of `history`.
    void reopenWith(const std::vector<VornAgentChatMessage>& history) {
        window.unset_child();
        chat.reset();
        store->saveAIChatHistory(history, 40);
        ASSERT_TRUE(store->flush());
        open();
    }
    void TearDown() override {
        window.unset_child();
        window.close();
        chat.reset();
        // Arabic turns the default direction for every widget made later.
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
    }
    bool shows(const std::string& text) {
        return iterateMainContextUntil([&] { return containsLabel(*panel, text) || containsText(*panel, text); });
    }
    void type(const std::string& text) {
        panel->composerField().setText(text);
        ASSERT_TRUE(pressKey(panel->composerField(), GDK_KEY_Return));
    }
    Glib::RefPtr<Gtk::Adjustment> scroll() { return panel->messageList().get_vadjustment(); }
    bool laidOut() { return iterateMainContextUntil(afterFrames(window, 2)); }
    bool atEnd() { return scroll()->get_value() + scroll()->get_page_size() >= scroll()->get_upper() - 1; }
    // The list's rows, top to bottom.
    std::vector<Gtk::Widget*> rows() {
        std::vector<Gtk::Widget*> rows;
        for (auto* row = panel->messageList().rows().get_first_child(); row; row = row->get_next_sibling())
            rows.push_back(row);
        return rows;
    }
    KavoAIChatBubble* bubbleOf(const VornUUID& id) {
        for (auto* row : rows())
            if (auto* bubble = dynamic_cast<KavoAIChatBubble*>(row); bubble && bubble->message().id == id)
                return bubble;
        return nullptr;
    }
    // Where the message's bubble is drawn, below the top of the view.
    graphene_rect_t inView(const VornUUID& id) {
        graphene_rect_t bounds{};
        auto* bubble = bubbleOf(id);
        EXPECT_TRUE(bubble && gtk_widget_compute_bounds(GTK_WIDGET(bubble->gobj()),
                                                        GTK_WIDGET(panel->messageList().gobj()), &bounds));
        return bounds;
    }
    // The first message that shows in the view.
    VornUUID firstInView() {
        for (const auto& message : chat->messages().get())
            if (const auto bounds = inView(message.id); bounds.origin.y + bounds.size.height > 0) return message.id;
        ADD_FAILURE() << "no message in view";
        return {};
    }
    void screenshot(const std::string& name) {
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 4)));
        writeScreenshot(*panel, artefactsDirectory() / name);
    }

    FakeChatBackend backend{FakeChatBackend::Dialect::ollama};
    KavoPageAgentScriptSource scripts;
    std::unique_ptr<KavoAgentActionDriver> driver;
    MemoryKeychain keychain;
    std::unique_ptr<KavoAIChatViewModel> chat;
    Gtk::Window window;
    KavoAIChatPanelView* panel = nullptr;
};

// The labels under `root` that show.
void collectShownLabels(Gtk::Widget& root, std::vector<Gtk::Label*>& labels) {
    if (!root.get_mapped()) return;
    if (auto* label = dynamic_cast<Gtk::Label*>(&root)) labels.push_back(label);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        collectShownLabels(*child, labels);
}

graphene_rect_t boundsIn(Gtk::Widget& widget, Gtk::Widget& ancestor) {
    graphene_rect_t bounds{};
    EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), ancestor.gobj(), &bounds));
    return bounds;
}

// In every language each text of the panel shows whole in the drawer: the quick actions wrap onto rows,
// starting at the side the text starts, the composer's hint wraps in its field, and no label is cut short.
TEST_F(KavoAIChatPanelViewTest, EveryTextShowsWholeInEveryLanguage) {
    for (const auto language : VornLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsEditing().setLanguage(language);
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

    vm->settingsEditing().setLanguage(VornLanguage::tr);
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

    vm->settingsEditing().updateSettings([](KavoSettings& s) { s.aiPermissionMode = KavoAIPermissionMode::readOnly; });
    ASSERT_TRUE(shows("Read-Only"));
}

// Signed out of the credits account, a prompt on the gateway sends nothing and asks, in the user's
// language, to sign in or choose another provider, with a button to the settings' AI card; a
// provider that needs the user's own key still says that the key is missing.
TEST_F(KavoAIChatPanelViewTest, SignedOutOfTheCreditsAccountTheAssistantOffersSignInInsteadOfAKeyError) {
    FakeChatBackend gateway(FakeChatBackend::Dialect::gateway);
    const std::string offer = "Anmelden oder Anbieter wählen";
    vm->settingsEditing().setLanguage(VornLanguage::de);
    vm->settingsEditing().updateSettings([&](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::openAI, gateway.endpoint(), "gpt-4o-mini");
    });
    type("Was ist ungelesen?");
    ASSERT_TRUE(shows("Für diesen Anbieter ist ein API-Schlüssel oder ein Quillmere-Guthaben-Token erforderlich."));
    EXPECT_EQ(buttonNamed(*panel, offer), nullptr);

    vm->settingsEditing().updateSettings([&](KavoSettings& s) {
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
    keepsPlace("a new language", [&] { vm->settingsEditing().setLanguage(VornLanguage::de); });
    keepsPlace("right to left", [&] { vm->settingsEditing().setLanguage(VornLanguage::ar); });
    keepsPlace("no service to insert into", [&] {
        for (const auto& service : {a, b, c}) vm->serviceList().removeService(service.id);
    });
    ASSERT_FALSE(vm->selectedService());
    keepsPlace("another language", [&] { vm->settingsEditing().setLanguage(VornLanguage::en); });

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
    vm->settingsEditing().setLanguage(VornLanguage::tr);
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

// The reply's label that shows `text`.
KavoAIChatMessageText* replyText(Gtk::Widget& root, const std::string& text) {
    if (auto* label = dynamic_cast<KavoAIChatMessageText*>(&root); label && label->get_text().raw() == text)
        return label;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = replyText(*child, text)) return found;
    return nullptr;
}

// The middle of `word` as the label draws it, in the label's coordinates.
std::pair<double, double> middleOf(KavoAIChatMessageText& label, const std::string& word) {
    const auto index = static_cast<int>(label.get_text().raw().find(word) + word.size() / 2);
    const auto area = label.get_layout()->index_to_pos(index);
    int offsetX = 0;
    int offsetY = 0;
    label.get_layout_offsets(offsetX, offsetY);
    return {offsetX + (area.get_x() + area.get_width() / 2.0) / PANGO_SCALE,
            offsetY + (area.get_y() + area.get_height() / 2.0) / PANGO_SCALE};
}

// The glyphs Pango draws for the characters of `text` in the label, and how many characters those are:
// a hyphen Pango adds where it breaks a word is a glyph of no character.
std::pair<int, int> glyphsAndCharacters(KavoAIChatMessageText& label, const std::string& text) {
    const auto& shown = label.get_text().raw();
    const auto start = static_cast<int>(shown.find(text));
    const int end = start + static_cast<int>(text.size());
    int glyphs = 0;
    int characters = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(label.get_layout()->gobj());
    do {
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
        if (run && run->item->offset >= start && run->item->offset + run->item->length <= end) {
            glyphs += run->glyphs->num_glyphs;
            characters += run->item->num_chars;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return {glyphs, characters};
}

// A reply's code and addresses break over lines as written, without a hyphen that would read as part of
// them; an autolink shows its address and opens it.
TEST_F(KavoAIChatPanelViewTest, CodeAndAddressesInAReplyBreakWithoutHyphens) {
    const std::string code = "permissionModeInteractiveApprovedWithoutAnySafetyGateAtAll=false";
    const std::string address = "https://help.example/settings/assistant/permissions/interactive-approved";
    backend.answer(Reply::text("Set `" + code + "` as <" + address + "> says, or write <help@example.com>."));
    type("How?");
    const std::string shown = "Set " + code + " as " + address + " says, or write help@example.com.";
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(laidOut());
    auto* reply = replyText(*panel, shown);
    ASSERT_NE(reply, nullptr);
    ASSERT_GT(reply->get_layout()->get_line_count(), 3) << "the code and the address must break";
    for (const auto& part : {code, address}) {
        const auto [glyphs, characters] = glyphsAndCharacters(*reply, part);
        EXPECT_EQ(glyphs, characters) << part;
    }
    const auto mail = middleOf(*reply, "help@");
    EXPECT_EQ(reply->linkAt(mail.first, mail.second), "mailto:help@example.com");
    screenshot("ai-chat-reply-code-and-addresses.png");
}

// The line of the label that shows the byte at `index` of its text.
int lineOf(KavoAIChatMessageText& label, std::size_t index) {
    int line = 0;
    int x = 0;
    label.get_layout()->index_to_line_x(static_cast<int>(index), false, line, x);
    return line;
}

// A reply's list items show bullets; its bare web addresses are links that move to the next line whole
// where they would not fit, and open through the application's opener; its code is set in a face of its own.
TEST_F(KavoAIChatPanelViewTest, AReplyShowsItsListsItsBareAddressesAsWholeLinksAndItsCodeApart) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    const std::string address = "https://help.example/guide/assistant";
    std::string reply = "Run `vornkavo list` for the services:\n";
    std::string shown = "Run vornkavo list for the services:\n";
    // Items of every length up to a line, so that the address reaches the end of some line.
    for (int length = 0; length < 40; ++length) {
        const auto item = std::string(static_cast<std::size_t>(length), 'w') + " " + address;
        reply += "- " + item + "\n";
        shown += "\u2022 " + item + "\n";
    }
    reply += "1. <b>done</b> &amp; https://help.example/end.";
    shown += "1. <b>done</b> &amp; https://help.example/end.";
    backend.answer(Reply::text(reply));
    type("What is where?");
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(laidOut());
    auto* label = replyText(*panel, shown);
    ASSERT_NE(label, nullptr);
    screenshot("ai-chat-reply-lists-addresses-code.png");

    int moved = 0;
    for (auto at = shown.find(address); at != std::string::npos; at = shown.find(address, at + 1)) {
        SCOPED_TRACE(at);
        ASSERT_EQ(lineOf(*label, at), lineOf(*label, at + address.size() - 1)) << "the address breaks";
        if (lineOf(*label, at - 1) != lineOf(*label, at)) ++moved;
    }
    EXPECT_GT(moved, 0) << "no address reached the end of a line";

    // The code's run is laid out in another face than the words around it.
    const auto faceAt = [&](const std::string& text) {
        PangoLayoutIter* iter = pango_layout_get_iter(label->get_layout()->gobj());
        const auto index = static_cast<int>(shown.find(text));
        std::string family;
        do {
            const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter);
            if (run && run->item->offset <= index && index < run->item->offset + run->item->length) {
                PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
                family = pango_font_description_get_family(face);
                pango_font_description_free(face);
            }
        } while (family.empty() && pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
        return family;
    };
    EXPECT_NE(faceAt("vornkavo"), faceAt("services"));

    const auto [x, y] = middleOf(*label, "help.example/end");
    ASSERT_TRUE(pointer.moveToAndWait(*label, x, y));
    EXPECT_EQ(label->get_cursor()->get_name(), "pointer");
    ASSERT_TRUE(pointer.clickAndWait(*label));
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://help.example/end"}));
}

TEST_F(KavoAIChatPanelViewTest, AClickOnALinkInAReplyOpensItsWebOrMailAddressAndNothingElse) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    backend.answer(
        Reply::text("Read [the guide](https://help.example/a), [write](mailto:help@example.com), "
                    "[a file](file:///etc/passwd) or [a program](vscode://run). Plain words."));
    type("Where is help?");
    const std::string shown = "Read the guide, write, a file or a program. Plain words.";
    ASSERT_TRUE(shows(shown));
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
    auto* reply = replyText(*panel, shown);
    ASSERT_NE(reply, nullptr);
    const auto clickOn = [&](const std::string& word) {
        SCOPED_TRACE(word);
        const auto [x, y] = middleOf(*reply, word);
        ASSERT_TRUE(pointer.moveToAndWait(*reply, x, y));
        EXPECT_EQ(reply->get_cursor()->get_name(), word == "Plain" ? "text" : "pointer");
        ASSERT_TRUE(pointer.clickAndWait(*reply));
    };
    // The label's cursor, as a character offset.
    const auto cursor = [&] {
        int start = 0;
        int end = 0;
        reply->get_selection_bounds(start, end);
        return std::pair{start, end};
    };
    for (const char* word : {"guide", "write", "file", "program"}) clickOn(word);
    EXPECT_EQ(urlOpener->opened, (std::vector<std::string>{"https://help.example/a", "mailto:help@example.com"}));
    EXPECT_EQ(cursor(), (std::pair{0, 0})) << "a click on a link leaves no text cursor in the reply";
    clickOn("Plain");
    EXPECT_EQ(urlOpener->opened.size(), 2u);
    const int plain = static_cast<int>(shown.find("Plain"));
    const auto [start, end] = cursor();
    EXPECT_EQ(start, end);
    EXPECT_TRUE(start > plain && start < plain + 5) << "a click beside the links places the cursor there";

    vm->settingsEditing().updateSettings([](KavoSettings& s) { s.openExternalLinksInSprandel = true; });
    clickOn("guide");
    ASSERT_EQ(agentBrowserLinks->offers.size(), 1u) << "a link follows the agent browser setting";
    EXPECT_EQ(agentBrowserLinks->offers[0].url, "https://help.example/a");
    EXPECT_EQ(urlOpener->opened.size(), 2u);
}

}  // namespace
}  // namespace vorn::test::workspace
