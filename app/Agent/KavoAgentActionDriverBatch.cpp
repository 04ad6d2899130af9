// Batches of steps and the hand-off to a person.
#include "app/Agent/KavoAgentActionDriver.hpp"

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {

using nlohmann::json;

namespace {

// Steps beyond the fifteenth are not run: a batch of 20 keeps the first 15, and its answer reports
// totalSteps as 15.
constexpr size_t maxBatchSteps = 15;

// A member of another JSON type than asked counts as absent.
template <typename T>
std::optional<T> member(const json& object, const char* key) {
    // find returns end() when the JSON value is not an object, so a step given as a bare string
    // reads as having no members and ends as an unsupported action.
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : JsonValueReader<T>::read(*it);
}

// Clamps while the value is still 64 bits wide, so the cast to int cannot change it as long as
// both bounds fit an int.
int clampedInt(std::int64_t value, std::int64_t low, std::int64_t high) {
    return static_cast<int>(std::clamp(value, low, high));
}

// What the first failed step was refused with, so a caller that sees only the failure reads why ("Step 1
// (select): VornKavo is locked: …").
std::string firstFailure(const json& results) {
    for (const auto& result : results) {
        // The same rule as in runBatchStep: a result whose ok is missing or not a boolean counts
        // as failed.
        if (member<bool>(result, "ok").value_or(false)) continue;
        return "Step " + std::to_string(member<std::int64_t>(result, "step").value_or(0)) + " (" +
               member<std::string>(result, "action").value_or("") +
               "): " + member<std::string>(result, "error").value_or("it did not report success.");
    }
    // Reached only when every result reported success; runBatchStep asks for this text only after
    // a step has failed.
    return "";
}

}  // namespace

// The state of one batch, shared by the callbacks of its steps. The step in progress holds the
// shared_ptr in its completion, which keeps the batch alive while a page is working. next is the
// index of the step to start, and results grows in the order in which the steps finish.
struct KavoAgentActionDriver::BatchRun {
    std::optional<std::string> currentQuery;
    std::vector<json> steps;
    bool stopOnError = true;
    size_t next = 0;
    bool allOK = true;
    json results = json::array();
    Completion completion;
};

void KavoAgentActionDriver::batch(const std::optional<std::string>& serviceQuery, const std::vector<json>& steps,
                                  bool stopOnError, Completion completion) {
    if (steps.empty()) return completion(failure("Batch requires at least one step."));
    auto run = std::make_shared<BatchRun>();
    run->currentQuery = serviceQuery;
    // The steps are copied because the batch goes on after this call returns, when the caller's
    // vector may be gone.
    run->steps.assign(steps.begin(),
                      steps.begin() + static_cast<std::ptrdiff_t>(std::min(steps.size(), maxBatchSteps)));
    run->stopOnError = stopOnError;
    run->completion = std::move(completion);
    runBatchStep(run);
}

void KavoAgentActionDriver::runBatchStep(const std::shared_ptr<BatchRun>& run) {
    // Reached after the last step, or early when a failure with stopOnError moved next to the end.
    // If the second of five steps fails that way, completedSteps is 2, counting the failed one,
    // and totalSteps is 5.
    if (run->next == run->steps.size()) {
        json answer = {{"ok", run->allOK}, {"completedSteps", run->results.size()}, {"totalSteps", run->steps.size()}};
        if (!run->allOK) answer["error"] = firstFailure(run->results);
        // Moved last, because the count and the first failure above are read from results.
        answer["results"] = std::move(run->results);
        return run->completion(std::move(answer));
    }
    const auto& step = run->steps[run->next];
    // next advances before the step starts, since a step may answer at once and re-enter
    // runBatchStep from record. The position is therefore counted from 1, as callers see it.
    const auto position = ++run->next;
    const auto action = UnicodeText::lowercased(UnicodeText::trimmed(member<std::string>(step, "action").value_or("")));
    auto record = [this, run, position, action](Answer answer) {
        // An answer that is no object becomes an empty one, so that step and action can be written
        // into it; having no ok, it then counts as failed.
        if (!answer.is_object()) answer = json::object();
        answer["step"] = position;
        answer["action"] = action;
        const auto ok = answer.find("ok");
        const bool stepOK = ok != answer.end() && ok->is_boolean() && ok->get<bool>();
        // The ok iterator points into answer, so stepOK has to be worked out before this move.
        run->results.push_back(std::move(answer));
        if (!stepOK) {
            run->allOK = false;
            if (run->stopOnError) run->next = run->steps.size();
        }
        runBatchStep(run);
    };
    if (action == "select" || action == "switch") {
        // A select step may name its service under "service" or "target". With neither, the empty
        // query picks the current or first service, and the batch keeps the query it had.
        const auto query =
            member<std::string>(step, "service").value_or(member<std::string>(step, "target").value_or(""));
        auto answer = selectService(query);
        // Later steps resolve the selected service again by the same query.
        if (answer["ok"] == true && !query.empty()) run->currentQuery = query;
        return record(std::move(answer));
    }
    performBatchStep(step, action, run->currentQuery, std::move(record));
}

void KavoAgentActionDriver::performBatchStep(const json& step, const std::string& action,
                                             const std::optional<std::string>& currentQuery, Completion completion) {
    // A step's own service applies to that step alone; only a successful select changes the query
    // for the steps after it.
    const auto ownService = member<std::string>(step, "service");
    const auto query = ownService ? ownService : currentQuery;
    const auto target = member<std::string>(step, "target");

    if (action == "click")
        return click(query, target.value_or(""), member<std::string>(step, "label"), std::move(completion));
    if (action == "fill")
        return fill(query, target.value_or(""), member<std::string>(step, "value").value_or(""), std::move(completion));
    if (action == "press") return pressKey(query, member<std::string>(step, "key").value_or(""), std::move(completion));
    if (action == "scroll")
        return scroll(query, member<std::string>(step, "direction").value_or("down"), std::move(completion));
    // Waiting needs no service. A missing ms gives 500, while 10 is raised to 50 and 60000 cut to
    // 5000.
    if (action == "wait") {
        const int ms = clampedInt(member<std::int64_t>(step, "ms").value_or(500), 50, 5000);
        return after(std::chrono::milliseconds(ms), [ms, completion = std::move(completion)] {
            completion({{"ok", true}, {"waitedMs", ms}});
        });
    }
    // The limits of 80 nodes and 3600 characters match those of the chat's snapshot tool.
    if (action == "snapshot")
        return snapshot(query, member<std::string>(step, "mode").value_or("all"), 80, 3600,
                        member<bool>(step, "diff").value_or(false), std::move(completion));
    if (action == "extract") {
        const auto maxChars = member<std::int64_t>(step, "maxChars").value_or(6000);
        return extractText(query, clampedInt(maxChars, INT32_MIN, INT32_MAX), std::move(completion));
    }
    // Also answers an empty or missing action, and the failure is recorded like that of any other
    // step.
    completion(failure("Unsupported batch action '" + action + "'"));
}

json KavoAgentActionDriver::requestHuman(const std::optional<std::string>& serviceQuery, const std::string& reason,
                                         const std::string& sourceAgent) {
    auto service = resolveService(serviceQuery);
    // A query that matches nothing falls back to the selected service here, and then to the app's
    // name: asking for a person should work even without a service.
    if (!service) service = selectedService();
    const std::string name = service ? service->name : "VornKavo";
    std::string why(UnicodeText::trimmed(reason));
    if (why.empty())
        why =
            workspace_.listing.settings.text("Please review and confirm this step directly in " + name + ".",
                                             "Lütfen bu adımı doğrudan " + name + " ekranında kontrol edip onaylayın.");
    workspace_.banners.requestHumanAttention(name, why, sourceAgent);
    // ok tells that the request was shown, while requiresHuman tells the caller that the step
    // itself still waits for a person.
    return {{"ok", true}, {"requiresHuman", true}, {"service", name}, {"reason", why}};
}

}  // namespace vorn
