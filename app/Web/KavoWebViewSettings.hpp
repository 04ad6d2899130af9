#pragma once

typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebContext WebKitWebContext;

namespace vorn {

struct KavoServiceInstance;

// What messaging pages expect of a browser engine: media playback, camera and microphone
// (each request still goes through the page dialogs' Allow/Deny alert), WebRTC calls and
// spell checking in the user's languages.
class KavoWebViewSettings {
public:
    // New settings for a service's web view; the caller owns the reference.
    static WebKitSettings* forService(const KavoServiceInstance& service);
    // Spell checking is the engine's, one for all views of the process.
    static void enableSpellChecking(WebKitWebContext* context);
};

}  // namespace vorn
