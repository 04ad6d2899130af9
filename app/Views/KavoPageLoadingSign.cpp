#include "app/Views/KavoPageLoadingSign.hpp"

#include <glibmm/main.h>

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"

namespace vorn {

namespace {

constexpr double emblemSize = 64;

}  // namespace

KavoPageLoadingSign::KavoPageLoadingSign(const KavoServiceInstance& service)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 14) {
    add_css_class("kavo-loading-sign");
    set_halign(Gtk::Align::CENTER);
    set_valign(Gtk::Align::CENTER);
    // The page below takes clicks as soon as it shows.
    set_can_target(false);
    auto* emblem = Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString, service.accentHex,
                                                          service.symbolName, emblemSize, false);
    emblem->set_halign(Gtk::Align::CENTER);
    append(*emblem);
    auto* name = KavoViewKit::label(service.name, "kavo-loading-sign-name");
    name->set_ellipsize(Pango::EllipsizeMode::END);
    name->set_max_width_chars(40);
    append(*name);
    spinner_.add_css_class("kavo-loading-sign-spinner");
    spinner_.set_halign(Gtk::Align::CENTER);
    // Laid out from the start but unseen, so the emblem and the name stay where they are when it shows.
    spinner_.set_opacity(0);
    append(spinner_);
    spinnerTimer_ = Glib::signal_timeout().connect(
        [this] {
            spinner_.set_opacity(1);
            spinner_.start();
            return false;
        },
        static_cast<unsigned>(spinnerDelay.count()));
}

}  // namespace vorn
