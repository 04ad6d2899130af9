#pragma once

// The assistant's panel on a real workspace and chat view model, talking to a local back end, and what its
// tests look for in it.

#include "app/Views/KavoAIChatPanelView.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "app/Assistant/KavoAIChatViewModel.hpp"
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

using Reply = FakeChatBackend::Reply;
using Role = VornAgentChatMessage::Role;

// A conversation of `count` messages, each a few lines long in the drawer, that ends with a reply as a
// finished one does.
inline std::vector<VornAgentChatMessage> longConversation(int count) {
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
inline const std::string longReply =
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
inline void collectStepRows(Gtk::Widget& root, std::vector<Gtk::Widget*>& rows) {
    if (dynamic_cast<KavoAIChatStepRow*>(&root)) rows.push_back(&root);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) collectStepRows(*child, rows);
}

inline bool containsText(Gtk::Widget& widget, const std::string& text) { return containsLabel(widget, text); }

// The panel on a real workspace and chat view model, talking to a local Ollama-protocol back end.
class KavoAIChatPanelViewTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        VornGlassStyle::install();
        makeWithABC();
        vm->settingsCommands().updateSettings([this](KavoSettings& s) {
            s.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, backend.endpoint(), "llama3.2");
        });
        driver = std::make_unique<KavoAgentActionDriver>(vm->agentWorkspace(), scripts, scheduler);
        window.set_default_size(KavoRightDrawerView::width, 640);
        // The drawer's dark ground, which the panel's translucent surfaces are drawn for.
        VornComputedStyle::set(window, {{"background-color", "#151a24"}});
        open();
        window.present();
    }
    // A new chat view model on what the store holds, and a new panel on it.
    void open() {
        KavoAIChatViewModel::Dependencies d;
        d.workspace.emplace(vm->agentWorkspace());
        d.driver = driver.get();
        d.store = store.get();
        d.keychain = &keychain;
        d.clipboard = clipboard;
        d.agentBrowser = SprandelBridge(RecordingHttpServer::unusedPort(), directory / "agent-browser");
        d.creditsAccount = signedOutCreditsAccount();
        chat = std::make_unique<KavoAIChatViewModel>(std::move(d));
        panel = Gtk::make_managed<KavoAIChatPanelView>(vm->assistantPanelHost(), *chat);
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
inline void collectShownLabels(Gtk::Widget& root, std::vector<Gtk::Label*>& labels) {
    if (!root.get_mapped()) return;
    if (auto* label = dynamic_cast<Gtk::Label*>(&root)) labels.push_back(label);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        collectShownLabels(*child, labels);
}

inline graphene_rect_t boundsIn(Gtk::Widget& widget, Gtk::Widget& ancestor) {
    graphene_rect_t bounds{};
    EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), ancestor.gobj(), &bounds));
    return bounds;
}

}  // namespace vorn::test::workspace
