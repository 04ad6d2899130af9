#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "kit/Design/VornProductPalette.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {

// The kit's version badge for a host's chrome: a click opens the version and logs view, standalone,
// in a sheet over the host's window; a compact feedback button may sit beside it.
class VornVersionBadgeButton : public Gtk::Box {
public:
    // Without a logger the app's shared one is used. The logger outlives the button.
    VornVersionBadgeButton(std::string appName, VornAppVersion version, VornAppLogger* logger,
                           VornProductPalette palette, VornLanguage language, bool showBuild, bool showFeedbackButton);
    ~VornVersionBadgeButton() override;

    // The badge's tooltip always names the build, whether the badge shows it or not.
    static std::string tooltipText(const VornAppVersion& version, VornLanguage language);

    bool isPresented() const;
    // Opens a new sheet each time, so the view starts with its initial state.
    void presentSheet();
    void dismissSheet();
    Gtk::Window* sheet() { return sheet_.get(); }

private:
    std::string appName_;
    VornAppVersion version_;
    VornAppLogger& logger_;
    VornProductPalette palette_;
    VornLanguage language_;
    std::unique_ptr<Gtk::Window> sheet_;
};

}  // namespace vorn
