#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// The panels a page may ask for: alert, confirm and prompt dialogs and camera or microphone
// access, each asked anew with the application's own texts. File choosers keep the engine's
// native chooser.
class KavoPageDialogs {
public:
    static void attach(WebKitWebView* view);
    static void detach(WebKitWebView* view);
};

}  // namespace vorn
