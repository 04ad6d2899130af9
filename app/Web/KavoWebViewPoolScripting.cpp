// The pool's page scripting side: bridge messages, titles, script evaluation and screenshots.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <type_traits>
#include <variant>

#include "app/Web/KavoCaptureFolder.hpp"
#include "app/Web/KavoOneShot.hpp"
#include "app/Web/KavoSnapshotEncoder.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "app/Web/KavoWebViewPoolResident.hpp"
#include "core/Services/KavoBridgeMessageReader.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/PageJsonReader.hpp"

namespace vorn {

namespace {

// Delivers messages posted by resident pages to the pool's reports, and runs scripts and takes
// snapshots in a resident's web view under a time limit. Both engine calls take the same path:
// find the resident, start a one-shot race around the completion, track it on the resident so that
// it can be abandoned when the view goes, and give the engine a heap-allocated call record. The
// engine's callback takes that record back, turns the outcome into a value or an error and
// finishes the race with it.
constexpr int defaultViewWidth = 1120;
constexpr int defaultViewHeight = 760;

using ScriptResult = tl::expected<std::string, KavoWebViewPoolError>;
using ScreenshotResult = tl::expected<KavoScreenshotCapture, KavoWebViewPoolError>;

// Undefined, null and a missing value all become an empty string. Objects and arrays come back as
// JSON text, so `{a: 1}` gives `{"a":1}`, while numbers, booleans and functions use the plain
// conversion, so 42 gives `42`.
std::string scriptResultText(JSCValue* value) {
    if (!value || jsc_value_is_undefined(value) || jsc_value_is_null(value)) return "";
    const bool structured = jsc_value_is_object(value) && !jsc_value_is_function(value);
    const bool string = jsc_value_is_string(value);
    // Strings go through their JSON form: the engine's plain conversion stops at a lone surrogate,
    // which page text cut by UTF-16 length can end in.
    gchar* text = structured || string ? jsc_value_to_json(value, 0) : jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    // A string is still in quotes with its escapes at this point, so it is parsed once more to
    // recover the bare text. If that parse fails, the answer is empty.
    if (!string) return result;
    const auto decoded = PageJsonReader::parse(result);
    return decoded && decoded->is_string() ? decoded->get<std::string>() : "";
}

// The error must not be null, as it is read unchecked; both callbacks test it first.
KavoWebViewPoolError engineError(const GError* error) {
    return {g_quark_to_string(error->domain), error->code, error->message};
}

// Travels through the engine as the callback's user data and keeps a share of the race until the
// answer arrives.
struct EvaluationCall {
    std::shared_ptr<KavoOneShot<ScriptResult>> race;
};

// Carries what the callback needs to encode and store the image. `now` is read when the capture is
// requested, not when the engine answers.
struct SnapshotCall {
    std::shared_ptr<KavoOneShot<ScreenshotResult>> race;
    double maxWidth = 0;
    std::filesystem::path folder;
    std::chrono::system_clock::time_point now;
};

void evaluationAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back ownership of the record allocated in evaluateJavaScriptString, so it is freed
    // however this callback ends.
    std::unique_ptr<EvaluationCall> call(static_cast<EvaluationCall*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // The answer has to be built before the error and the value are released below, since it is
    // read from them.
    ScriptResult answer =
        error ? ScriptResult(tl::unexpected(engineError(error))) : ScriptResult(scriptResultText(value));
    g_clear_error(&error);
    if (value) g_object_unref(value);
    call->race->finish(std::move(answer));
}

void snapshotAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<SnapshotCall> call(static_cast<SnapshotCall*>(data));
    GError* error = nullptr;
    // The finish call comes before the race is checked because it hands over a texture or an error
    // that must be released even when nobody wants the result.
    GdkTexture* texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // A decided race cancelled the engine's work: nothing is written for it.
    if (call->race->finished()) {
        g_clear_error(&error);
        g_clear_object(&texture);
        return;
    }
    // This answer stands when the engine reports no error but the encoder yields no image.
    ScreenshotResult answer = tl::unexpected(KavoWebViewPoolError::noRenderedFrame());
    if (error) {
        answer = tl::unexpected(engineError(error));
    } else if (auto image = KavoSnapshotEncoder::encode(texture, call->maxWidth)) {
        // The mapping runs only if the write succeeded, so a failed write passes its error on and
        // prunes nothing. The reported size is that of the encoded image, not of the texture.
        answer =
            KavoCaptureFolder::write(call->folder, image->png, call->now).map([&](const std::filesystem::path& file) {
                KavoCaptureFolder::prune(call->folder);
                return KavoScreenshotCapture{file, image->width, image->height};
            });
    }
    g_clear_error(&error);
    g_clear_object(&texture);
    call->race->finish(std::move(answer));
}

}  // namespace

// A web view that no shown window lays out (one off the stage) still needs a size for its page to render.
void KavoWebViewPool::giveSizeWhenUnplaced(WebKitWebView* view) {
    auto* widget = GTK_WIDGET(view);
    if (gtk_widget_get_mapped(widget)) return;
    // Both sides must reach 10 for the present size to be kept: 800 by 600 stays, while 800 by 5
    // is replaced by 1120 by 760.
    if (gtk_widget_get_width(widget) >= 10 && gtk_widget_get_height(widget) >= 10) return;
    GtkAllocation allocation{0, 0, defaultViewWidth, defaultViewHeight};
    // A baseline of -1 tells GTK that there is none.
    gtk_widget_size_allocate(widget, &allocation, -1);
}

void KavoWebViewPool::handleScriptMessage(Resident& entry, const std::string& json) {
    // The message is read against this resident's own secret, and one the reader does not accept
    // is dropped without a report.
    auto message = KavoBridgeMessageReader::read(json, entry.secret);
    if (!message) return;
    const auto& id = entry.serviceID;
    // The branch is chosen at compile time for each message type. A type without a branch still
    // compiles and does nothing, so a new kind of message needs its own branch here.
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, KavoBridgeTitleMessage>) {
                // A title message without an address falls back to the view's current one, or to
                // empty text if there is none.
                std::string url = m.url ? *m.url : currentURL(id).value_or("");
                reports_.pages->titleReported(id, m.title, url);
            } else if constexpr (std::is_same_v<M, KavoBridgeNotificationMessage>) {
                reports_.notifications->receive(m.title, m.body, m.tag, m.silent, id);
            } else if constexpr (std::is_same_v<M, KavoBridgeAppBadgeMessage>) {
                // A negative count from the page is raised to 0, so -3 reports 0 and 5 stays 5;
                // the flag is passed on separately.
                reports_.pages->badgeReported(id, std::max(0, m.count), m.hasFlag);
            } else if constexpr (std::is_same_v<M, KavoBridgeAudioStateMessage>) {
                reports_.pages->audioReported(id, m.playing);
            } else if constexpr (std::is_same_v<M, KavoBridgeFirstPaintMessage>) {
                loadOrder_.pagePainted(id);
            }
        },
        *message);
}

void KavoWebViewPool::reportTitle(const VornUUID& serviceID) {
    auto* entry = resident(serviceID);
    if (!entry) return;
    const char* title = webkit_web_view_get_title(entry->view);
    // A missing or empty title is not reported, so it cannot replace one reported earlier.
    if (!title || !*title) return;
    reports_.pages->titleReported(serviceID, title, currentURL(serviceID).value_or(""));
}

void KavoWebViewPool::evaluateJavaScriptString(const std::string& script, const VornUUID& serviceID,
                                               const std::string& scriptWorld, double timeoutSeconds,
                                               ScriptCompletion completion) {
    auto* entry = resident(serviceID);
    if (!entry) {
        // Posted rather than called here, so the completion does not run before this method has
        // returned to its caller.
        MainThread::post(
            [completion = std::move(completion)] { completion(tl::unexpected(KavoWebViewPoolError::notResident())); });
        return;
    }
    auto race = KavoOneShot<ScriptResult>::start(
        scheduler_, timeoutSeconds, tl::unexpected(KavoWebViewPoolError::scriptTimedOut(timeoutSeconds)),
        tl::unexpected(KavoWebViewPoolError::notResident()), std::move(completion));
    entry->trackEngineCall(race);
    // Fetched before the engine call because `race` is moved into the call record among that
    // call's arguments, and their evaluation order is not something to rely on.
    auto* cancellable = race->cancellation().cancellable();
    // The explicit length means the script need not end at its first zero byte. An empty world
    // name becomes null, which selects the page's main world.
    webkit_web_view_evaluate_javascript(entry->view, script.c_str(), static_cast<gssize>(script.size()),
                                        scriptWorld.empty() ? nullptr : scriptWorld.c_str(), nullptr, cancellable,
                                        ExceptionBarrier::guarded<"webview-async", &evaluationAnswered>,
                                        new EvaluationCall{std::move(race)});
}

void KavoWebViewPool::captureScreenshot(const VornUUID& serviceID, double maxWidth,
                                        const std::filesystem::path& capturesDirectory, double timeoutSeconds,
                                        ScreenshotCompletion completion) {
    auto* entry = resident(serviceID);
    if (!entry) {
        MainThread::post(
            [completion = std::move(completion)] { completion(tl::unexpected(KavoWebViewPoolError::notResident())); });
        return;
    }
    // Has to come before the snapshot request, since a view that was never laid out has no area to
    // render.
    giveSizeWhenUnplaced(entry->view);
    auto race = KavoOneShot<ScreenshotResult>::start(
        scheduler_, timeoutSeconds, tl::unexpected(KavoWebViewPoolError::screenshotTimedOut(timeoutSeconds)),
        tl::unexpected(KavoWebViewPoolError::notResident()), std::move(completion));
    entry->trackEngineCall(race);
    auto* cancellable = race->cancellation().cancellable();
    // Captures just the visible region, not the full length of the page. The new record belongs to
    // snapshotAnswered from here on.
    webkit_web_view_get_snapshot(entry->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable,
                                 ExceptionBarrier::guarded<"webview-async", &snapshotAnswered>,
                                 new SnapshotCall{std::move(race), maxWidth, capturesDirectory, clock_.now()});
}

}  // namespace vorn
