#pragma once

#include <functional>
#include <string>

#include "app/Web/KavoPageWindowsGate.hpp"
#include "kit/Utilities/VornUUID.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// A window that a service page opened (a sign-in window). It shows the popup's web view through the gate
// of the pages' windows, closes when the page closes itself, and reports once when its window goes.
class KavoAuthPopupController {
public:
    static constexpr int width = 540;
    static constexpr int height = 680;

    // Takes a reference on `webView`; the window is shown when the page is ready.
    KavoAuthPopupController(VornUUID serviceID, VornUUID sessionID, WebKitWebView* webView, const std::string& title,
                            KavoPageWindowsGate& windows, std::function<void(KavoAuthPopupController*)> onClosed);
    ~KavoAuthPopupController();
    KavoAuthPopupController(const KavoAuthPopupController&) = delete;
    KavoAuthPopupController& operator=(const KavoAuthPopupController&) = delete;

    const VornUUID& serviceID() const { return serviceID_; }
    const VornUUID& sessionID() const { return sessionID_; }
    GtkWindow* window() const { return window_; }
    WebKitWebView* webView() const { return webView_; }
    void close();

private:
    struct Callbacks;
    void windowClosing();

    VornUUID serviceID_;
    VornUUID sessionID_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* webView_ = nullptr;
    KavoPageWindowsGate& windows_;
    std::function<void(KavoAuthPopupController*)> onClosed_;
    bool closed_ = false;
};

}  // namespace vorn
