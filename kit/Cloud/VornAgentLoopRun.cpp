/*
 * Drives an agent loop as a chain of callbacks: requestTurn sends the conversation from a worker,
 * turnArrived reads the answer on the main loop, runTool and toolFinished alternate over its
 * calls, and turnDone asks for the next turn or ends the run. Each tool result is added to the
 * conversation before the next request, which is how the model gets to see it. A turn that holds
 * no call ends the loop with its text as the answer. Every ending goes through finish, which
 * reports to the caller a single time.
 */
#include "kit/Cloud/VornAgentLoopRun.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <algorithm>

namespace vorn {

std::shared_ptr<Cancellation> VornAgentLoopRun::start(VornAgentChatEngine::LoopRequest request,
                                                      std::shared_ptr<VornAICreditsAccount> account,
                                                      VornAgentChatEngine::StepObserver onToolStep,
                                                      VornAgentChatEngine::ToolExecutor executeTool,
                                                      VornAgentChatEngine::Completion completion) {
    // The run must be owned by a shared_ptr before requestTurn, because that calls
    // shared_from_this; the constructor is private, which rules out make_shared. After return, the
    // callbacks' copies of the pointer keep the run alive, and the caller holds just the
    // cancellation.
    std::shared_ptr<VornAgentLoopRun> run(new VornAgentLoopRun(
        std::move(request), std::move(account), std::move(onToolStep), std::move(executeTool), std::move(completion)));
    run->requestTurn();
    return run->cancellation_;
}

// The arguments are moved into request_ first; conversation_ and stepLimit_ are declared after it
// and so can read from it. A maxSteps of 0 or less becomes 1, so a run gets at least one turn.
VornAgentLoopRun::VornAgentLoopRun(VornAgentChatEngine::LoopRequest request,
                                   std::shared_ptr<VornAICreditsAccount> account,
                                   VornAgentChatEngine::StepObserver onToolStep,
                                   VornAgentChatEngine::ToolExecutor executeTool,
                                   VornAgentChatEngine::Completion completion)
    : request_(std::move(request)),
      account_(std::move(account)),
      onToolStep_(std::move(onToolStep)),
      executeTool_(std::move(executeTool)),
      completion_(std::move(completion)),
      conversation_(request_.systemPrompt, request_.history, request_.userMessage),
      stepLimit_(std::clamp(request_.maxSteps, 1, VornAgentChatEngine::maxStepsLimit)) {
    for (const auto& tool : request_.tools) tools_.push_back(tool.toOpenAIDictionary());
}

void VornAgentLoopRun::requestTurn() {
    if (cancellation_->isCancelled()) return finish(tl::unexpected(VornAIFailure::cancelled()));
    const auto started = BackgroundWork::start(
        [self = shared_from_this()] {
            // The worker reads the conversation and tools by reference without a lock. This holds
            // because the main loop does not touch them between this start and the delivery of the
            // outcome.
            auto outcome = std::make_shared<VornAgentChatTurn::Outcome>(
                VornAgentChatTurn::send(self->conversation_, self->tools_, self->request_.config, self->request_.apiKey,
                                        self->account_.get(), true, *self->cancellation_));
            BackgroundWork::deliver([self, outcome] { self->turnArrived(std::move(*outcome)); });
        },
        cancellation_);
    // Answered on the main loop, as a turn would be: the first turn is asked for before the caller has the run.
    if (!started)
        MainThread::post([self = shared_from_this(), failure = VornAIFailure(started.error())] {
            self->finish(tl::unexpected(failure));
        });
}

void VornAgentLoopRun::turnArrived(VornAgentChatTurn::Outcome outcome) {
    // A stopped run reaches no one: its owner, and the account with it, may be going away.
    if (cancellation_->isCancelled()) return finish(tl::unexpected(VornAIFailure::cancelled()));
    // Applied before the error check, so a turn that failed but still reported a balance updates
    // the account too.
    if (!outcome.balance.isEmpty() && account_)
        account_->applyLiveBillingBalance(outcome.balance.availableUSD, outcome.balance.creditsAvailable);
    if (!outcome.result) return finish(tl::unexpected(std::move(outcome.result.error())));

    auto& turn = *outcome.result;
    calls_ = std::move(turn.toolCalls);
    nativeCalls_ = !turn.rawToolCalls.empty();
    if (calls_.empty()) {
        // No call came in the structured form, so the text itself may hold one written as JSON. If
        // it does not, the text is the final answer, with a fixed word in place of a blank one.
        auto written = VornAgentChatEngine::parseFallbackJSONToolCall(turn.text);
        if (!written) {
            const std::string answer(UnicodeText::trimmed(turn.text));
            return finish(answer.empty() ? vornText("Done.", "Tamamlandı.", request_.language) : answer);
        }
        calls_.push_back(std::move(*written));
    }
    // The assistant's message goes in before any tool runs, since the results appended later refer
    // back to it. The form chosen here has to match the one toolFinished uses for the results.
    if (nativeCalls_) {
        conversation_.appendAssistantToolCalls(turn.rawToolCalls, turn.text);
    } else {
        conversation_.appendAssistantText(turn.text);
    }
    // Cleared for each turn, so that turnDone sees just what this turn's tools left.
    humanOutput_.reset();
    runTool(0);
}

// Runs the calls strictly in order: the next one starts from toolFinished, once this one has
// answered. Cancellation is checked before each call, so stopping the run between two tools keeps
// the second from starting.
void VornAgentLoopRun::runTool(std::size_t index) {
    if (index == calls_.size()) return turnDone();
    if (cancellation_->isCancelled()) return finish(tl::unexpected(VornAIFailure::cancelled()));
    // Shared by all copies of the callback. A tool that answers twice would otherwise add its
    // result twice and start the rest of the calls a second time.
    auto answered = std::make_shared<bool>(false);
    executeTool_(calls_[index], [self = shared_from_this(), index, answered](VornAgentToolResult result) {
        if (*answered) return;
        *answered = true;
        self->toolFinished(index, std::move(result));
    });
}

void VornAgentLoopRun::toolFinished(std::size_t index, VornAgentToolResult result) {
    const auto& call = calls_[index];
    VornAgentStepRecord step;
    step.id = VornUUID::random();
    step.toolName = call.name;
    step.summary = VornAgentChatEngine::summarizeCall(call);
    step.ok = result.ok;
    step.timestamp = std::chrono::system_clock::now();
    // The observer is optional, and hears of the step before the next tool starts.
    if (onToolStep_) onToolStep_(step);

    if (nativeCalls_) {
        conversation_.appendNativeToolResult(call.id, call.name, result.output);
    } else {
        conversation_.appendTextToolResult(call.name, result.output);
    }
    // A person must act: the loop ends after this turn's calls with the output uncut.
    if (result.requiresHumanAction) humanOutput_ = std::move(result.output);
    runTool(index + 1);
}

void VornAgentLoopRun::turnDone() {
    // Checked before the step count, so the output for the person wins even on the last permitted
    // turn. If several calls of the turn needed a person, the last one's output is what remains.
    if (humanOutput_) return finish(*humanOutput_);
    // Counts turns, not single calls: with a limit of 3, the third turn's tools still run, but no
    // fourth request goes out to use their results.
    if (++steps_ == stepLimit_) {
        return finish(vornText("Reached maximum tool steps for this turn. Ask a follow-up to continue.",
                               "Bu tur için maksimum araç adımına ulaşıldı. Devam etmek için yeni bir talimat "
                               "verebilirsiniz.",
                               request_.language));
    }
    requestTurn();
}

// The callback is taken out and the member cleared before the call, so a second finish, even one
// made from inside the completion, does nothing.
void VornAgentLoopRun::finish(tl::expected<std::string, VornAIFailure> answer) {
    if (!completion_) return;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(std::move(answer));
}

}  // namespace vorn
