#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Interfaces/KavoClipboardWriter.hpp"
#include "app/ViewModels/Models/KavoProgramPlaces.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Registers the command-line program's MCP server with the AI agents on this computer. When the
// registration script is at its place in the home folder it runs with node (through /usr/bin/env,
// never a shell) on a worker thread; otherwise the command line an agent needs is copied for the
// user to add by hand.
class KavoMCPAgentRegistration {
public:
    enum class Outcome { registered, scriptFailed, commandCopied };

    struct Toast {
        std::string text;
        std::string symbol;
        bool isWarning = false;
    };

    struct Parts {
        KavoProgramPlaces places;
        std::shared_ptr<KavoClipboardWriter> clipboard;
    };

    explicit KavoMCPAgentRegistration(Parts parts);

    std::filesystem::path scriptPath() const;
    // The program the command names: the one in ~/.local/bin, or, when only that one exists, the
    // one installed beside the application, so that a copied command works.
    std::filesystem::path commandProgram() const;
    std::string commandText() const { return commandProgram().string() + " mcp"; }

    // `completion` gets the outcome and the command text on the main thread: at once when the
    // command is copied, when the script has ended otherwise. Every call starts its own run.
    void registerAgents(std::function<void(Outcome, const std::string& command)> completion) const;

    // What the user is told about an outcome.
    static Toast toast(Outcome outcome, const std::string& command, VornLanguage language);

private:
    KavoProgramPlaces places_;
    std::shared_ptr<KavoClipboardWriter> clipboard_;
};

}  // namespace vorn
