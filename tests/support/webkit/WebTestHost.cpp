/*
 * Turns the engine's asynchronous loads, script runs and messages into calls a test can wait on.
 * Each wait runs the main context until a callback has changed some state: loadFinished_ for a
 * load, an Evaluation record for a script, the length of messages_ for posted messages. Load and
 * script failures come back as error text instead of exceptions.
 */
#include "support/webkit/WebTestHost.hpp"

#include "kit/Utilities/PageJsonReader.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace vorn::test {

struct WebTestHost::Callbacks {
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        // The engine also reports a finish after a failed load, so this flag alone ends the wait
        // and loadError_ tells the two apart.
        if (event == WEBKIT_LOAD_FINISHED) static_cast<WebTestHost*>(self)->loadFinished_ = true;
    }
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
        auto* host = static_cast<WebTestHost*>(self);
        host->loadError_ = std::string(uri ? uri : "") + ": " + (error ? error->message : "load failed");
        // FALSE leaves the engine's own handling of the failure in place.
        return FALSE;
    }
    static void onMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
        auto* entry = static_cast<std::pair<WebTestHost*, std::string>*>(data);
        char* json = jsc_value_to_json(value, 0);
        // A value with no JSON form, such as undefined, gives a null pointer and is recorded as
        // "null".
        entry->first->messages_.push_back(Message{entry->second, json ? json : "null"});
        g_free(json);
    }
};

WebTestHost::WebTestHost() {
    session_ = webkit_network_session_new_ephemeral();
    contentManager_ = webkit_user_content_manager_new();
    // The session and the content manager can be set only while the view is constructed, so they
    // are passed as properties here.
    webView_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session_, "user-content-manager",
                                            contentManager_, nullptr));
    // A new widget's reference is floating. Sinking it gives the host a reference of its own, so
    // the view outlives the window's destruction in the destructor.
    g_object_ref_sink(webView_);
    g_signal_connect(webView_, "load-changed", G_CALLBACK(&Callbacks::onLoadChanged), this);
    g_signal_connect(webView_, "load-failed", G_CALLBACK(&Callbacks::onLoadFailed), this);
    window_ = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window_), 1024, 768);
    gtk_window_set_child(GTK_WINDOW(window_), GTK_WIDGET(webView_));
    gtk_window_present(GTK_WINDOW(window_));
}

WebTestHost::~WebTestHost() {
    // Signals are cut off before anything is torn down, so none can reach a host that is going
    // away. Message signals were connected with their list entry as data, so they are disconnected
    // entry by entry.
    g_signal_handlers_disconnect_by_data(webView_, this);
    for (auto& entry : handlers_) g_signal_handlers_disconnect_by_data(contentManager_, &entry);
    gtk_window_destroy(GTK_WINDOW(window_));
    g_object_unref(webView_);
    g_object_unref(contentManager_);
    g_object_unref(session_);
}

void WebTestHost::addUserScript(std::string_view source, InjectAt at, Frames frames, std::string_view world) {
    // A string_view need not end in a null character, but these calls take C strings, hence the
    // copies.
    const std::string text(source);
    const std::string worldName(world);
    const auto injectFrames =
        frames == Frames::allFrames ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
    const auto injectTime = at == InjectAt::documentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                          : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END;
    WebKitUserScript* script = world.empty()
                                   ? webkit_user_script_new(text.c_str(), injectFrames, injectTime, nullptr, nullptr)
                                   : webkit_user_script_new_for_world(text.c_str(), injectFrames, injectTime,
                                                                      worldName.c_str(), nullptr, nullptr);
    webkit_user_content_manager_add_script(contentManager_, script);
    webkit_user_script_unref(script);
}

void WebTestHost::registerMessageHandler(std::string_view name, std::string_view world) {
    // The signal keeps this entry's address as its data, so entries must not move or be removed
    // while it is connected.
    auto& entry = handlers_.emplace_back(this, std::string(name));
    const std::string worldName(world);
    webkit_user_content_manager_register_script_message_handler(contentManager_, entry.second.c_str(),
                                                                world.empty() ? nullptr : worldName.c_str());
    // The handler name is the signal's detail, so a name of "ready" connects to
    // "script-message-received::ready" and gets only that handler's messages.
    const std::string signal = "script-message-received::" + entry.second;
    g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(&Callbacks::onMessage), &entry);
}

tl::expected<void, std::string> WebTestHost::load(std::string_view url) {
    // Both are left over from the previous load; a stale flag would end the wait at once and a
    // stale error would fail a good load.
    loadFinished_ = false;
    loadError_.clear();
    webkit_web_view_load_uri(webView_, std::string(url).c_str());
    if (!iterateMainContextUntil([this] { return loadFinished_; }, timeout))
        return tl::unexpected("timed out loading " + std::string(url));
    if (!loadError_.empty()) return tl::unexpected(loadError_);
    return {};
}

namespace {

// Lives on the heap because the engine's callback may come after the waiter has left. Exactly one
// side frees it: runScript() when the callback came in time, otherwise the callback.
struct Evaluation {
    bool done = false;
    bool abandoned = false;  // the waiter gave up; the callback frees this
    JSCValue* value = nullptr;
    std::string error;
};

void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    auto* e = static_cast<Evaluation*>(data);
    GError* err = nullptr;
    e->value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &err);
    if (err) {
        e->error = err->message;
        g_error_free(err);
    }
    e->done = true;
    if (e->abandoned) {
        if (e->value) g_object_unref(e->value);
        delete e;
    }
}

// Gives a value the caller must release, or null with the reason in error.
JSCValue* runScript(WebKitWebView* view, std::string_view script, std::string_view world, std::string& error) {
    auto* evaluation = new Evaluation;
    const std::string worldName(world);
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()),
                                        world.empty() ? nullptr : worldName.c_str(), "vorn-test://evaluate", nullptr,
                                        &onEvaluated, evaluation);
    if (!iterateMainContextUntil([&] { return evaluation->done; }, WebTestHost::timeout)) {
        // The callback still holds the record's address, so it must not be deleted here.
        evaluation->abandoned = true;
        error = "timed out evaluating a script";
        return nullptr;
    }
    error = evaluation->error;
    JSCValue* value = evaluation->value;
    delete evaluation;
    return value;
}

}  // namespace

tl::expected<std::string, std::string> WebTestHost::evaluate(std::string_view script, std::string_view world) {
    std::string error;
    JSCValue* value = runScript(webView_, script, world, error);
    // A script that throws gives no value, and the exception's text arrives in error.
    if (!value) return tl::unexpected(error.empty() ? std::string("no result") : error);
    char* json = jsc_value_to_json(value, 0);
    std::string text = json ? json : "null";
    g_free(json);
    g_object_unref(value);
    return text;
}

tl::expected<std::string, std::string> WebTestHost::evaluateString(std::string_view script, std::string_view world) {
    // Through the JSON form: the engine's plain string conversion stops at a lone surrogate.
    const auto json = evaluate(script, world);
    if (!json) return tl::unexpected(json.error());
    const auto value = PageJsonReader::parse(*json);
    // JSON text keeps the type visible: the string hi arrives as "hi" in quotes and passes, while
    // the number 5 arrives as 5 and is turned down with that text in the error.
    if (!value || !value->is_string()) return tl::unexpected("result is not a string: " + *json);
    return value->get<std::string>();
}

bool WebTestHost::waitForMessages(std::size_t count, std::chrono::milliseconds limit) {
    // Counts everything since the last clearMessages(), so with two messages already recorded,
    // waiting for one more takes a count of 3.
    return iterateMainContextUntil([&] { return messages_.size() >= count; }, limit);
}

}  // namespace vorn::test
