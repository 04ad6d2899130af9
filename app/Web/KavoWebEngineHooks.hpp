#pragma once

#include <functional>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// Where the memory benchmark changes the web engine's memory levers to compare them; the application
// sets neither and leaves the engine at its defaults.
struct KavoWebEngineHooks {
    // Builds the pool's web context in place of a plain one; the caller owns the reference.
    std::function<WebKitWebContext*()> newContext;
    // Sees every new view before it is shown or loads its page.
    std::function<void(WebKitWebView*)> viewCreated;
};

}  // namespace vorn
