#pragma once

#include <functional>

typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebContext WebKitWebContext;

namespace vorn {

struct KavoServiceInstance;

// What messaging pages expect of a browser engine: media playback, camera and microphone
// (each request still goes through the page dialogs' Allow/Deny alert), WebRTC calls and
// spell checking in the user's languages.
class KavoWebViewSettings {
public:
    // The context every service's web process starts from, built by `make` if given; the caller
    // owns the reference.
    static WebKitWebContext* newContext(const std::function<WebKitWebContext*()>& make);
    // Before the context's first page loads: loading the dictionaries takes a while.
    static void enableSpellChecking(WebKitWebContext* context);
    // New settings for a service's web view; the caller owns the reference.
    static WebKitSettings* forService(const KavoServiceInstance& service);
};

}  // namespace vorn
