#pragma once

#include <tl/expected.hpp>

#include <chrono>
#include <list>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace vorn::test {

// One shown window with one web view on its own ephemeral network session. Loads pages, runs
// scripts (optionally in a named script world) and records every message posted to the
// handlers it registers. Every wait is bounded by `timeout` (generous: machines are busy).
class WebTestHost {
public:
    static constexpr std::chrono::milliseconds timeout{60000};

    enum class Frames { mainFrameOnly, allFrames };
    enum class InjectAt { documentStart, documentEnd };

    struct Message {
        std::string handler;
        std::string json;  // the posted value as the engine writes it as JSON
    };

    WebTestHost();
    ~WebTestHost();
    WebTestHost(const WebTestHost&) = delete;
    WebTestHost& operator=(const WebTestHost&) = delete;

    WebKitWebView* webView() const { return webView_; }
    WebKitUserContentManager* contentManager() const { return contentManager_; }

    // Applies to documents loaded afterwards.
    void addUserScript(std::string_view source, InjectAt at = InjectAt::documentStart,
                       Frames frames = Frames::mainFrameOnly, std::string_view world = {});
    void registerMessageHandler(std::string_view name, std::string_view world = {});

    // Loads `url` and waits for the load to finish; an error text when it fails or times out.
    tl::expected<void, std::string> load(std::string_view url);
    // Runs `script` and gives its completion value as JSON text ("null" for undefined), or the
    // exception's text.
    tl::expected<std::string, std::string> evaluate(std::string_view script, std::string_view world = {});
    // Runs `script`, whose completion value must be a string, and gives that string in UTF-8
    // with any broken surrogate half replaced by U+FFFD.
    tl::expected<std::string, std::string> evaluateString(std::string_view script, std::string_view world = {});

    const std::vector<Message>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }
    // True once at least `count` messages have arrived.
    bool waitForMessages(std::size_t count, std::chrono::milliseconds limit = timeout);

private:
    struct Callbacks;
    GtkWidget* window_ = nullptr;
    WebKitNetworkSession* session_ = nullptr;
    WebKitUserContentManager* contentManager_ = nullptr;
    WebKitWebView* webView_ = nullptr;
    std::vector<Message> messages_;
    std::list<std::pair<WebTestHost*, std::string>> handlers_;  // stable addresses for the signals
    bool loadFinished_ = false;
    std::string loadError_;
};

}  // namespace vorn::test
