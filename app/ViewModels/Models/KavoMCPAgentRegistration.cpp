/*
 * Chooses between two ways of registering: running the script with node on a worker, or copying
 * the command when the script is not there. registerAgents() fixes the command text first and
 * passes it to the completion with the outcome, from which toast() makes the message.
 */
#include "app/ViewModels/Models/KavoMCPAgentRegistration.hpp"

#include <cstdio>
#include <system_error>

#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornBinaryLocator.hpp"
#include "kit/System/VornProcessRunner.hpp"

namespace vorn {

KavoMCPAgentRegistration::KavoMCPAgentRegistration(Parts parts)
    : places_(std::move(parts.places)), clipboard_(std::move(parts.clipboard)) {}

std::filesystem::path KavoMCPAgentRegistration::scriptPath() const {
    return places_.home / "develop" / "Quillmere" / "VornKavo" / "scripts" / "install-agents.mjs";
}

std::filesystem::path KavoMCPAgentRegistration::commandProgram() const {
    // The user's link wins when it can be run. When neither program is found, the link's path is
    // still returned, so the command text always names one.
    const auto userProgram = places_.userCommandLineProgram();
    if (VornBinaryLocator::isExecutableFile(userProgram)) return userProgram;
    return places_.installedCommandLineProgram().value_or(userProgram);
}

void KavoMCPAgentRegistration::registerAgents(
    std::function<void(Outcome, const std::string& command)> completion) const {
    // Worked out once, so the text copied and the text reported are the same even if the link
    // changes during the run.
    const auto command = commandText();
    std::error_code error;
    const auto script = scriptPath();
    // With an error code this does not throw; a path that cannot be examined counts as no script
    // and leads to the copied command.
    if (!std::filesystem::is_regular_file(script, error)) {
        if (clipboard_) clipboard_->copyPlainText(command);
        completion(Outcome::commandCopied, command);
        return;
    }
    // Holds the completion and the command by value and not `this`, so the registration object
    // need not outlive the script. It is copied, not moved, into the run because it is needed
    // again below when the start fails.
    auto finish = [completion = std::move(completion), command](Outcome outcome) { completion(outcome, command); };
    const auto started = BackgroundWork::run<Outcome>(
        [script] {
            VornProcessRun run;
            run.executable = "/usr/bin/env";
            run.arguments = {"node", script.string()};
            // The script speaks to whoever started the application, as its own output would.
            run.onOutput = [](std::string_view chunk) { std::fwrite(chunk.data(), 1, chunk.size(), stderr); };
            // Both a run without a result and a non-zero exit end as scriptFailed; env, for one,
            // exits with 127 when it finds no node.
            const auto result = VornProcessRunner::run(run);
            // A launcher that could not start counts as a failed registration: the user is told what to add.
            return result && result->exitCode == 0 ? Outcome::registered : Outcome::scriptFailed;
        },
        finish);
    // A script that could not start is a failed registration too: the toast tells what to add by hand.
    if (!started) MainThread::post([finish] { finish(Outcome::scriptFailed); });
}

KavoMCPAgentRegistration::Toast KavoMCPAgentRegistration::toast(Outcome outcome, const std::string& command,
                                                                VornLanguage language) {
    switch (outcome) {
        case Outcome::registered:
            return {vornText("Registered VornKavo MCP & Skill across AI agents!",
                             "VornKavo MCP ve Skill kurulu AI ajanlarına kaydedildi!", language),
                    "checkmark.seal.fill", false};
        case Outcome::scriptFailed:
            return {
                vornText("Copy MCP command manually: " + command, "MCP komutunu manuel ekleyin: " + command, language),
                "exclamationmark.triangle.fill", true};
        case Outcome::commandCopied:
            return {vornText("Copied MCP command: " + command, "MCP komutu kopyalandı: " + command, language),
                    "doc.on.doc.fill", false};
    }
    // Reached only by a value outside the enum, since each outcome returns above.
    return {};
}

}  // namespace vorn
