/*
 * Builds the assistant's system prompt from live workspace parts and checks its text. The first
 * prompt, for a workspace without services, is compared whole; the later ones are searched for the
 * parts that should have changed. All three builds share one workspace, so each depends on the
 * services and settings left by the steps before it.
 */
#include "app/Assistant/KavoAIChatSystemPrompt.hpp"

#include "app_core/agent/AgentDriverFixture.hpp"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Compared letter for letter, line breaks included. The default language in rule 1 follows the
// language passed to the build; this copy is the Turkish one.
const std::string guidelines =
    "\n\nGuidelines:\n"
    "1. Reply in the user's language (default: Türkçe).\n"
    "2. To summarize unread messages across platforms, call `read_notification_feed` and/or `list_services`.\n"
    "3. To inspect or summarize the open conversation (WhatsApp, Telegram, Messenger, Slack, Discord, Gmail), call "
    "`extract` or `snapshot`.\n"
    "4. When asked to draft a reply, write the clean suggested reply in chat AND (when permission allows) optionally "
    "place it in the message input box via `fill` WITHOUT sending it.\n"
    "5. SAFETY: NEVER send an irreversible message, delete chats, or confirm payments autonomously. Always let the "
    "user review and press Send themselves, or call `ask_human`.\n"
    "6. When the user asks to check an external website/link/price/fact while chatting and Sprandel is connected, use "
    "`sprandel_lookup`.\n";

using KavoAIChatSystemPromptTest = AgentDriverFixture;

TEST_F(KavoAIChatSystemPromptTest, DescribesTheWorkspaceTheModeAndTheAgentBrowser) {
    changeSettings([](KavoSettings& s) {
        s.aiConfig = VornAIConfig::make(VornAIProvider::openAI);
        s.aiPermissionMode = KavoAIPermissionMode::readOnly;
    });
    // Equality also proves that an OpenAI provider gets nothing after the guidelines. Turkish
    // changes only their default language, and the rest of the prompt stays English.
    EXPECT_EQ(KavoAIChatSystemPrompt::build(parts->agentWorkspace(), false, VornLanguage::tr),
              "You are the built-in AI Messaging Assistant inside VornKavo (Quillmere Suite), sharing the exact same "
              "Quillmere AI & Sprandel tool architecture.\n"
              "Active Service: (none)\n"
              "Configured Services: None yet\n"
              "Active Safety Permission Mode: READ-ONLY (only read/summarize, no clicks or typing)\n"
              "Sprandel Live Bridge: OFFLINE" +
                  guidelines);

    const auto slack = add("Slack", "slack").id;
    add("Mail", "gmail");
    badge(slack, 4, false);
    select(slack);
    changeSettings([](KavoSettings& s) {
        s.aiPermissionMode = KavoAIPermissionMode::interactiveApproved;
        s.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal);
    });
    const auto prompt = KavoAIChatSystemPrompt::build(parts->agentWorkspace(), true, VornLanguage::en);
    // The line breaks at both ends tie the match to whole lines. Slack's badge of 4 appears as its
    // unread count, and Mail, which was given none, shows 0.
    EXPECT_NE(prompt.find("\nActive Service: Slack\nConfigured Services: Slack (unread: 4), Mail (unread: 0)\n"
                          "Active Safety Permission Mode: INTERACTIVE (can navigate/draft; Send/Delete/Pay require "
                          "explicit user confirmation)\nSprandel Live Bridge: CONNECTED (127.0.0.1:47891)\n"),
              std::string::npos)
        << prompt;
    EXPECT_NE(prompt.find("(default: English).\n"), std::string::npos);
    // Only a local Ollama model gets the written form of a tool call, after an empty line.
    const std::string fallback =
        "`sprandel_lookup`.\n\nIf native tool calls are unavailable on your local model, respond ONLY with:\n```json\n"
        "{\"tool\": \"snapshot\", \"arguments\": {}}\n```";
    // The fallback has to be the very end of the prompt, so a tail of the same length is compared.
    EXPECT_EQ(prompt.substr(prompt.size() - fallback.size()), fallback);

    changeSettings([](KavoSettings& s) {
        s.aiPermissionMode = KavoAIPermissionMode::draftOnly;
        s.aiConfig = VornAIConfig::make(VornAIProvider::quillmereCredits);
    });
    const auto gateway = KavoAIChatSystemPrompt::build(parts->agentWorkspace(), true, VornLanguage::en);
    EXPECT_NE(gateway.find("DRAFT-ONLY (can read & type draft replies into message box, NEVER sends automatically)"),
              std::string::npos);
    // Without the fallback the prompt ends with the guidelines' own line break; another last
    // character would mean that something was appended.
    EXPECT_EQ(gateway.find("respond ONLY with"), std::string::npos);
    EXPECT_EQ(gateway.back(), '\n');
}

}  // namespace
}  // namespace vorn::test
