#pragma once

#include "app/Web/KavoPageWindowsGate.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// The panels a page may ask for: alert, confirm and prompt dialogs and camera or microphone
// access, each asked anew with the application's own texts, written in the published language of the
// moment it is asked, and shown through the gate of the pages' windows. File choosers keep the engine's
// native chooser.
class KavoPageDialogs {
public:
    explicit KavoPageDialogs(KavoPageWindowsGate& windows) : windows_(windows) {}

    // The pool is made before the settings that publish the language; until they hand it over, no page
    // has loaded, and a dialog would read in English.
    void showTextsIn(const Published<VornLanguage>* language) { language_ = language; }
    VornLanguage language() const { return language_ ? language_->get() : VornLanguage::en; }
    KavoPageWindowsGate& windows() const { return windows_; }

    // The view's dialogs ask through this object, which outlives the view's signals.
    void attach(WebKitWebView* view);
    void detach(WebKitWebView* view);

private:
    KavoPageWindowsGate& windows_;
    const Published<VornLanguage>* language_ = nullptr;
};

}  // namespace vorn
