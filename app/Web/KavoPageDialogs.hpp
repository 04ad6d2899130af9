#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace vorn {

// The panels a page may ask for: alert, confirm and prompt dialogs and camera or microphone
// access, each asked anew with the application's own texts, written in the published language of the
// moment it is asked. File choosers keep the engine's native chooser.
class KavoPageDialogs {
public:
    // The pool is made before the settings that publish the language; until they hand it over, no page
    // has loaded, and a dialog would read in English.
    void showTextsIn(const Published<VornLanguage>* language) { language_ = language; }
    VornLanguage language() const { return language_ ? language_->get() : VornLanguage::en; }

    // The view's dialogs ask through this object, which outlives the view's signals.
    void attach(WebKitWebView* view);
    void detach(WebKitWebView* view);

private:
    const Published<VornLanguage>* language_ = nullptr;
};

}  // namespace vorn
