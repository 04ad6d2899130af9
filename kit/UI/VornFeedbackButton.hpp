#pragma once

#include <gtkmm/button.h>

#include <optional>
#include <string>

#include "kit/Cloud/VornFeedbackKind.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornDefaultBrowser.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {

enum class VornFeedbackButtonStyle { compactIcon, labeledPill };

// A small button that opens the maker's feedback form in the browser, addressed with the app,
// its version, the kind of note and the language. It keeps no state. `openURL` stands in for the
// browser in tests.
class VornFeedbackButton : public Gtk::Button {
public:
    VornFeedbackButton(std::string appName, VornAppVersion version, VornFeedbackKind kind, VornLanguage language,
                       VornFeedbackButtonStyle style, std::optional<std::string> baseURL,
                       VornDefaultBrowser::Opener openURL = VornDefaultBrowser::opener());

    static std::string labelText(VornLanguage language);
    static std::string tooltipText(VornLanguage language);
};

}  // namespace vorn
