#pragma once

#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app_core/agent/AgentDriverFixture.hpp"
#include "app_core/chat/MemoryKeychain.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

class FakeChatClipboard final : public KavoClipboardWriter {
public:
    std::vector<std::string> copied;
    void copyPlainText(const std::string& text) override { copied.push_back(text); }
};

// The chat view model on the real agent driver and the workspace's parts over a scripted Slack page, a real
// store in a temporary folder and an OpenAI-compatible back end on 127.0.0.1. It takes the language the parts'
// settings publish and shows its notices in their banners, as in the workspace.
class ChatViewModelHarness : public AgentDriverFixture {
protected:
    ChatViewModelHarness() {
        slack = add("Slack", "slack").id;
        select(slack);
        pool->resident.insert(slack);
        changeSettings([this](KavoSettings& s) {
            s.aiConfig = VornAIConfig::make(VornAIProvider::openAI, backend.endpoint(), "test-model");
        });
        keychain.items[keyItem] = "sk-test";
    }
    ~ChatViewModelHarness() override { chat.reset(); }

    std::unique_ptr<KavoAIChatViewModel> make() {
        KavoAIChatViewModel::Dependencies d;
        d.workspace.emplace(parts->agentWorkspace());
        d.driver = &driver;
        d.store = chatStore.get();
        d.keychain = &keychain;
        d.clipboard = clipboard;
        d.agentBrowser = SprandelBridge(RecordingHttpServer::unusedPort(), agentBrowserHome.path());
        return std::make_unique<KavoAIChatViewModel>(std::move(d));
    }
    // Runs the main loop and the driver's scheduler until `done` holds.
    bool until(const std::function<bool()>& done) {
        return iterateMainContextUntil([&] {
            scheduler.runPending();
            return done();
        });
    }
    bool untilIdle() {
        return until([&] { return !chat->isRunning(); });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& message : chat->messages().get()) all.push_back(message.text);
        return all;
    }
    std::vector<std::string> stepTools(const std::vector<VornAgentStepRecord>& steps) const {
        std::vector<std::string> names;
        for (const auto& step : steps) names.push_back(step.toolName);
        return names;
    }

    static inline const std::string keyItem = "com.quillmere.vornkavo/vornkavo.byo.apikey";
    FakeChatBackend backend{FakeChatBackend::Dialect::openAI};
    VornUUID slack;
    // Every toast the banners showed, oldest first; one worded again in another language counts once.
    std::vector<KavoToastMessage> toasts;
    ScopedConnection toastShown =
        parts->banners.toast.signalChanged().connect([this](const std::optional<KavoToastMessage>& toast) {
            if (toast && (toasts.empty() || toasts.back().id != toast->id)) toasts.push_back(*toast);
        });
    MemoryKeychain keychain;
    std::shared_ptr<FakeChatClipboard> clipboard = std::make_shared<FakeChatClipboard>();
    TemporaryDirectory chatDirectory{"vorn-chat"};
    TemporaryDirectory agentBrowserHome{"vorn-chat-agent-browser"};
    VornAppLogger chatLogger{"VornKavo", chatDirectory / "logs"};
    // The chat's history, in a store of its own.
    std::shared_ptr<KavoPersistenceStore> chatStore =
        std::make_shared<KavoPersistenceStore>(chatDirectory / "store", clock, chatLogger);
    std::unique_ptr<KavoAIChatViewModel> chat = make();
};

}  // namespace vorn::test
