/*
 * Shows the version badge as a flat button in a row, optionally with a feedback button beside it,
 * and opens the version and logs window on a click. The window is built on demand and kept in
 * sheet_. Closing or dismissing it only hides it, so it lives until the next presentSheet or the
 * end of this button, and isPresented has to ask for visibility as well as existence.
 */
#include "kit/UI/VornVersionBadgeButton.hpp"

#include <gtkmm/button.h>

#include "kit/Design/VornTooltip.hpp"
#include "kit/Design/VornVersionAndLogsView.hpp"
#include "kit/Design/VornVersionBadge.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornFeedbackButton.hpp"

namespace vorn {

// The fallback logger is looked up by the member appName_, since the parameter has been moved from
// by then; appName_ must stay declared before logger_.
VornVersionBadgeButton::VornVersionBadgeButton(std::string appName, VornAppVersion version, VornAppLogger* logger,
                                               VornProductPalette palette, VornLanguage language, bool showBuild,
                                               bool showFeedbackButton)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 5),
      appName_(std::move(appName)),
      version_(std::move(version)),
      logger_(logger ? *logger : VornAppLogger::shared(appName_)),
      palette_(palette),
      language_(language) {
    set_valign(Gtk::Align::CENTER);
    auto* badge = Gtk::make_managed<Gtk::Button>();
    badge->add_css_class("flat");
    badge->set_child(*Gtk::make_managed<VornVersionBadge>(version_, showBuild));
    VornTooltip::set(*badge, tooltipText(version_, language_));
    badge->signal_clicked().connect([this] { presentSheet(); });
    append(*badge);
    if (showFeedbackButton)
        append(*Gtk::make_managed<VornFeedbackButton>(appName_, version_, VornFeedbackKind::feature, language_,
                                                      VornFeedbackButtonStyle::compactIcon, std::nullopt));
}

VornVersionBadgeButton::~VornVersionBadgeButton() = default;

std::string VornVersionBadgeButton::tooltipText(const VornAppVersion& version, VornLanguage language) {
    const auto shown = version.detailedDisplay();
    return vornText("Version " + shown + " — Click to view Release History & Logs",
                    "Sürüm " + shown + " — Sürüm Geçmişi ve Logları görmek için tıklayın", language);
}

bool VornVersionBadgeButton::isPresented() const { return sheet_ && sheet_->get_visible(); }

void VornVersionBadgeButton::presentSheet() {
    // The assignment destroys the former sheet, even one still shown, so a pointer taken earlier
    // from sheet() dangles afterwards.
    sheet_ = std::make_unique<Gtk::Window>();
    // While the button sits in no window the cast gives null, and the sheet opens without a
    // parent.
    if (auto* host = dynamic_cast<Gtk::Window*>(get_root())) sheet_->set_transient_for(*host);
    sheet_->set_modal(true);
    sheet_->set_title(vornText("Version & Logs", "Sürüm & Loglar", language_));
    sheet_->set_size_request(720, 560);
    sheet_->add_css_class("vorn-window");
    sheet_->set_hide_on_close(true);
    sheet_->set_child(*Gtk::make_managed<VornVersionAndLogsView>(appName_, version_, logger_, palette_, language_,
                                                                 std::vector<VornReleaseLogRecord>{},
                                                                 [this] { dismissSheet(); }));
    sheet_->present();
}

// Hides without resetting sheet_: the view inside the sheet calls this, and destroying the window
// here would destroy that view in the middle of its own callback.
void VornVersionBadgeButton::dismissSheet() {
    if (sheet_) sheet_->set_visible(false);
}

}  // namespace vorn
