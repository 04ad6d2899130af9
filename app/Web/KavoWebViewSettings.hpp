#pragma once

#include "app/Web/KavoWebEngineTuning.hpp"

typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

struct KavoServiceInstance;

// What messaging pages expect of a browser engine: media playback, camera and microphone
// (each request still goes through the page dialogs' Allow/Deny alert), WebRTC calls and
// spell checking in the user's languages; and how much memory the engine may keep for them.
class KavoWebViewSettings {
public:
    // The context every service's web process starts from, with spell checking and the memory
    // levers of `tuning`; the caller owns the reference.
    static WebKitWebContext* newContext(const KavoWebEngineTuning& tuning);
    // New settings for a service's web view; the caller owns the reference.
    static WebKitSettings* forService(const KavoServiceInstance& service, const KavoWebEngineTuning& tuning);
    // Hands the view's drawing back to the engine the first time it is on screen, when `tuning`
    // draws views that were never shown in software.
    static void followVisibility(WebKitWebView* view, const KavoWebEngineTuning& tuning);

private:
    static void enableSpellChecking(WebKitWebContext* context);
};

}  // namespace vorn
