/*
 * Extends the inert pool with scripted answers for tests that need pages to respond. Each request
 * is recorded, its result is settled at once from `page` or `nextCapture`, and the completion is
 * posted to the scheduler.
 */
#pragma once

#include "app_core/InertWebViewPool.hpp"
#include "kit/System/Scheduler.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vorn::test {

// A pool whose resident pages answer scripts through `page` and screenshots with `nextCapture`, one turn
// later on `answersOn`; without a scheduler no page answers, as in the inert pool.
class ScriptedWebViewPool : public InertWebViewPool {
public:
    using PageResult = tl::expected<std::string, KavoWebViewPoolError>;
    // Borrowed, not owned: it has to outlive the requests made here. While it is null, requests go
    // to the base class and nothing is recorded.
    Scheduler* answersOn = nullptr;
    std::vector<std::string> scriptsRun;
    std::set<std::string> scriptWorlds;
    std::function<PageResult(const std::string& script)> page = [](const std::string&) {
        return PageResult(R"({"ok":true})");
    };
    // Holds an empty capture until a test sets it, since a default-constructed expected contains a
    // value and not an error.
    tl::expected<KavoScreenshotCapture, KavoWebViewPoolError> nextCapture;
    double lastCaptureWidth = 0;
    std::filesystem::path lastCapturesDirectory;

    void evaluateJavaScriptString(const std::string& script, const VornUUID& id, const std::string& scriptWorld,
                                  double timeout, ScriptCompletion completion) override {
        if (!answersOn) return InertWebViewPool::evaluateJavaScriptString(script, id, scriptWorld, timeout, completion);
        scriptsRun.push_back(script);
        scriptWorlds.insert(scriptWorld);
        // Decided now and only delivered later, so hibernating the service in between does not
        // alter the answer. A service that is not resident gets the error, but its script is still
        // recorded.
        PageResult result = resident.contains(id) ? page(script) : tl::unexpected(KavoWebViewPoolError::notResident());
        answersOn->post([completion = std::move(completion), result = std::move(result)] { completion(result); });
    }
    void captureScreenshot(const VornUUID& id, double maxWidth, const std::filesystem::path& dir, double timeout,
                           ScreenshotCompletion completion) override {
        if (!answersOn) return InertWebViewPool::captureScreenshot(id, maxWidth, dir, timeout, completion);
        lastCaptureWidth = maxWidth;
        lastCapturesDirectory = dir;
        auto result = resident.contains(id) ? nextCapture : tl::unexpected(KavoWebViewPoolError::notResident());
        answersOn->post([completion = std::move(completion), result = std::move(result)] { completion(result); });
    }
};

}  // namespace vorn::test
