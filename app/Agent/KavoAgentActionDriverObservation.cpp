// Snapshot, text extraction and screenshots: read-only, allowed in every permission mode.
#include "app/Agent/KavoAgentActionDriver.hpp"

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "core/Models/KavoServiceInstance.hpp"

#include <algorithm>

namespace vorn {

using nlohmann::json;

namespace {
constexpr const char* noServiceConfigured = "No service configured in VornKavo.";
constexpr const char* noTargetService = "No target service found.";
}  // namespace

// Resolves the service, wakes it if needed, runs the snapshot script and hands back its text in
// compact form. There is no permission check here, nor in the two methods below.
void KavoAgentActionDriver::snapshot(const std::optional<std::string>& serviceQuery, const std::string& mode,
                                     int maxNodes, int maxTextChars, bool diff, Completion completion) {
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noServiceConfigured));
    // The script is built while the capture is made, before any wake, so mode need not outlive
    // this call.
    wakeAndSettle(*service,
                  [this, service = *service, script = scripts_.snapshotScript(maxNodes, maxTextChars, mode, diff), diff,
                   completion = std::move(completion)]() mutable {
                      // this is captured for scripts_ in the last step; runPageScript drops the
                      // reply if the driver is gone, so the pointer is used only while it is
                      // valid.
                      runPageScript(service.id, script, [this, name = service.name, diff, completion](auto result) {
                          if (!result) return completion(failure(result.error()));
                          completion({{"ok", true},
                                      {"service", name},
                                      {"diff", diff},
                                      {"compactText", scripts_.formatCompactSnapshot(result->text)}});
                      });
                  });
}

// Follows the same path as snapshot, but the page decides the shape of the answer: an object is
// passed on with the service's name written into it, and other text is wrapped under "text", the
// field the chat tool reads.
void KavoAgentActionDriver::extractText(const std::optional<std::string>& serviceQuery, int maxChars,
                                        Completion completion) {
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noServiceConfigured));
    wakeAndSettle(*service, [this, service = *service, script = scripts_.extractTextScript(maxChars),
                             completion = std::move(completion)]() mutable {
        runPageScript(service.id, script, [name = service.name, completion](auto result) {
            if (!result) return completion(failure(result.error()));
            if (!result->object) return completion({{"ok", true}, {"service", name}, {"text", result->text}});
            auto answer = std::move(*result->object);
            answer["service"] = name;
            completion(std::move(answer));
        });
    });
}

void KavoAgentActionDriver::screenshot(const std::optional<std::string>& serviceQuery, int maxWidth,
                                       Completion completion) {
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noTargetService));
    // A request for 100 becomes 320 and one for 4000 becomes 2048.
    const double width = std::clamp(maxWidth, 320, 2048);
    wakeAndSettle(*service, [this, service = *service, width, completion = std::move(completion)]() mutable {
        // Goes to the pool directly and not through runPageScript, so the callback has to repeat
        // that method's two duties: testing the token before it uses the driver, and wording a
        // time-out under the lock through pageFailureText.
        workspace_.pool.captureScreenshot(
            service.id, width, workspace_.storeDirectory / "captures", scriptTimeoutSeconds,
            [this, alive = std::weak_ptr<bool>(alive_), name = service.name, completion](auto result) {
                if (alive.expired()) return;
                if (!result) return completion(failure(pageFailureText(result.error())));
                // The answer carries the path of the file and not the image. Width and height are
                // those of the capture, which need not equal the width asked for.
                completion({{"ok", true},
                            {"service", name},
                            {"path", result->file.string()},
                            {"width", result->width},
                            {"height", result->height}});
            });
    });
}

}  // namespace vorn
