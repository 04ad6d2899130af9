/*
 * Assembles the text that tells the model about the workspace as it stands at the moment of the
 * call. Small helpers turn the selection, the service list with its runtime state and the
 * permission mode into short phrases, and build joins these with the fixed guidelines. Nothing is
 * kept between calls, so a later change of selection, unread count or mode shows only in a prompt
 * built after it.
 */
#include "app/Assistant/KavoAIChatSystemPrompt.hpp"

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Models/KavoSettings.hpp"

namespace vorn {
namespace {

// The selection holds only an ID, so the name is looked up in the list; an ID that matches no
// listed service reads the same as no selection.
std::string activeServiceName(const KavoAgentWorkspace& workspace) {
    const auto selected = workspace.listing.selection.selectedServiceID.get();
    if (!selected) return "(none)";
    for (const auto& service : workspace.listing.serviceList.services.get())
        if (service.id == *selected) return service.name;
    return "(none)";
}

std::string servicesSummary(const KavoAgentWorkspace& workspace) {
    std::string summary;
    for (const auto& service : workspace.listing.serviceList.services.get()) {
        // The separator goes before every entry but the first: two services give "A (unread: 2), B
        // (unread: 0)".
        if (!summary.empty()) summary += ", ";
        summary += service.name +
                   " (unread: " + std::to_string(workspace.listing.runtime.stateOf(service.id).unreadCount) + ")";
    }
    return summary.empty() ? "None yet" : summary;
}

std::string modeText(KavoAIPermissionMode mode) {
    // The interactive mode leaves the switch for the return below it, so the function returns on
    // every path. A mode added to the enumeration without a case here would also be described as
    // interactive, the widest of the three.
    switch (mode) {
        case KavoAIPermissionMode::readOnly:
            return "READ-ONLY (only read/summarize, no clicks or typing)";
        case KavoAIPermissionMode::draftOnly:
            return "DRAFT-ONLY (can read & type draft replies into message box, NEVER sends automatically)";
        case KavoAIPermissionMode::interactiveApproved:
            break;
    }
    return "INTERACTIVE (can navigate/draft; Send/Delete/Pay require explicit user confirmation)";
}

}  // namespace

std::string KavoAIChatSystemPrompt::build(const KavoAgentWorkspace& workspace, bool agentBrowserConnected,
                                          VornLanguage language) {
    const auto& settings = workspace.listing.settings.settings.get();
    std::string prompt =
        "You are the built-in AI Messaging Assistant inside VornKavo (Quillmere Suite), sharing the exact same "
        "Quillmere AI & Sprandel tool architecture.\n"
        "Active Service: " +
        activeServiceName(workspace) + "\nConfigured Services: " + servicesSummary(workspace) +
        "\nActive Safety Permission Mode: " + modeText(settings.aiPermissionMode) +
        "\nSprandel Live Bridge: " + (agentBrowserConnected ? "CONNECTED (127.0.0.1:47891)" : "OFFLINE") +
        "\n\nGuidelines:\n"
        "1. Reply in the user's language (default: " +
        std::string(language.nativeName()) +
        ").\n"
        "2. To summarize unread messages across platforms, call `read_notification_feed` and/or `list_services`.\n"
        "3. To inspect or summarize the open conversation (WhatsApp, Telegram, Messenger, Slack, Discord, Gmail), "
        "call `extract` or `snapshot`.\n"
        "4. When asked to draft a reply, write the clean suggested reply in chat AND (when permission allows) "
        "optionally place it in the message input box via `fill` WITHOUT sending it.\n"
        "5. SAFETY: NEVER send an irreversible message, delete chats, or confirm payments autonomously. Always let "
        "the user review and press Send themselves, or call `ask_human`.\n"
        "6. When the user asks to check an external website/link/price/fact while chatting and Sprandel is "
        "connected, use `sprandel_lookup`.\n";
    // Added for the local provider alone, after the numbered guidelines: it shows the model how to
    // write a tool call as plain text.
    if (settings.aiConfig.provider == VornAIProvider::ollamaLocal) {
        prompt +=
            "\nIf native tool calls are unavailable on your local model, respond ONLY with:\n"
            "```json\n"
            "{\"tool\": \"snapshot\", \"arguments\": {}}\n"
            "```";
    }
    return prompt;
}

}  // namespace vorn
