#pragma once

#include "app/Web/KavoPageWindowsGate.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// The panels a page may ask for: alert, confirm and prompt dialogs and camera or microphone
// access, each asked anew with the application's own texts, written in the published language of the
// moment it is asked, and the desktop's file, print and colour choosers; each modal, shown through the gate of
// the pages' windows.
class KavoPageDialogs {
public:
    KavoPageDialogs(KavoPageWindowsGate& windows, const Published<VornLanguage>& language)
        : windows_(windows), language_(&language) {}

    void showTextsIn(const Published<VornLanguage>& language) { language_ = &language; }
    VornLanguage language() const { return language_->get(); }
    KavoPageWindowsGate& windows() const { return windows_; }

    // The view's dialogs ask through this object, which outlives the view's signals.
    void attach(WebKitWebView* view);
    void detach(WebKitWebView* view);

private:
    KavoPageWindowsGate& windows_;
    const Published<VornLanguage>* language_;
};

}  // namespace vorn
