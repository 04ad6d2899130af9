/*
 * Builds a button in one of two looks and, on each click, passes the app name, version, kind and
 * language it was made with to the feedback service, which opens the browser. The wording comes
 * from two static functions, so the same text can be had without a button. Everything is fixed in
 * the constructor, so another language or kind needs a new button.
 */
#include "kit/UI/VornFeedbackButton.hpp"

#include <gtkmm/image.h>

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

constexpr const char* symbol = "bubble.left.and.exclamationmark.bubble.right";

}  // namespace

std::string VornFeedbackButton::labelText(VornLanguage language) {
    return vornText("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", language);
}

std::string VornFeedbackButton::tooltipText(VornLanguage language) {
    return vornText("Listening to you — Report a bug or share an idea",
                    "Sizi dinliyoruz — Hata bildir veya fikir paylaş", language);
}

VornFeedbackButton::VornFeedbackButton(std::string appName, VornAppVersion version, VornFeedbackKind kind,
                                       VornLanguage language, VornFeedbackButtonStyle style,
                                       std::optional<std::string> baseURL, VornDefaultBrowser::Opener openURL) {
    // Kept in a local because the icon look also hands its characters to GTK as the accessible
    // label.
    const auto tooltip = tooltipText(language);
    VornTooltip::set(*this, tooltip);
    if (style == VornFeedbackButtonStyle::labeledPill) {
        VornGlassButtonStyle::apply(*this, false);
        auto* label = vornMakeSymbolLabel(symbol, labelText(language));
        label->add_css_class("vorn-feedback-entry-label");
        set_child(*label);
    } else {
        // Icon only: the tooltip is also what assistive technologies read.
        VornPlainButtonStyle::apply(*this);
        auto* icon = Gtk::make_managed<Gtk::Image>();
        icon->set_from_icon_name(vornSymbolIconName(symbol));
        icon->set_pixel_size(10);
        icon->add_css_class("vorn-feedback-entry-icon");
        set_child(*icon);
        set_halign(Gtk::Align::CENTER);
        set_valign(Gtk::Align::CENTER);
        // The C call reads pairs of property and value until the closing -1.
        gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, tooltip.c_str(), -1);
    }
    // Moves the parameters into the handler, so nothing after this point may use them.
    signal_clicked().connect([appName = std::move(appName), version = std::move(version), kind, language,
                              baseURL = std::move(baseURL), openURL = std::move(openURL)] {
        VornFeedbackService::openInBrowser(appName, version, kind, language, baseURL, openURL);
    });
}

}  // namespace vorn
