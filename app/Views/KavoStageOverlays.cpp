/*
 * Builds three kinds of widget tree for the stage: a strip with a message and a dismiss button, an
 * error card with retry and browser buttons, and a card that offers to wake a service. Each
 * builder makes managed widgets and returns the root without a parent, so the caller has to put it
 * into a container. A built tree does not follow later state. Its buttons only call operations of
 * the pane actions, which the handlers capture by reference, so that object must outlive the
 * widgets.
 */
#include "app/Views/KavoStageOverlays.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

// The language is read at the call, so a tree built before a language change keeps its words until
// it is built again.
std::string text(const KavoServicePaneActions& paneActions, const std::string& en, const std::string& tr) {
    return vornText(en, tr, paneActions.settings.language.get());
}

// The button comes back without a handler or a parent; the caller connects it and appends it. The
// flag picks between the emphasised style and the glass style.
Gtk::Button* labelledButton(const std::string& symbol, const std::string& title, bool primary) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(*vornMakeSymbolLabel(symbol, title));
    if (primary)
        VornPrimaryButtonStyle::apply(*button);
    else
        VornGlassButtonStyle::apply(*button, false);
    return button;
}

}  // namespace

// The banner is needed only during the call: its strings go into the labels, and the click handler
// does not refer to it.
Gtk::Widget* KavoStageOverlays::humanAttentionStrip(const KavoServicePaneActions& paneActions,
                                                    const KavoHumanAttentionBanner& banner) {
    auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    strip->add_css_class("kavo-attention-strip");
    strip->append(*KavoViewKit::symbol("hand.raised.fill", 13, "vorn-warning"));
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 1);
    // The text column takes the spare width, which pushes the button after it to the strip's far
    // end.
    texts->set_hexpand(true);
    // Begins with words, so that catalogs can find its translation.
    const auto title = text(paneActions, "Needs your confirmation: " + banner.sourceAgent + " in " + banner.serviceName,
                            banner.sourceAgent + ", " + banner.serviceName + " için onayınızı bekliyor");
    auto* heading = KavoViewKit::label(title, "kavo-attention-heading");
    heading->set_xalign(0);
    auto* reason = KavoViewKit::label(banner.reason, "kavo-attention-reason");
    reason->set_xalign(0);
    vornWrapAtWords(*reason);
    // The line limit works only together with wrapping and an ellipsis, so all three settings
    // belong together: a reason that needs five lines shows two and ends in an ellipsis.
    reason->set_lines(2);
    reason->set_ellipsize(Pango::EllipsizeMode::END);
    texts->append(*heading);
    texts->append(*reason);
    strip->append(*texts);
    auto* done = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*done);
    auto* doneLabel = KavoViewKit::label(text(paneActions, "Done", "Tamamlandı"), "kavo-attention-done-text");
    doneLabel->add_css_class("kavo-attention-done");
    done->set_child(*doneLabel);
    done->set_valign(Gtk::Align::CENTER);
    done->set_margin_start(8);
    // The click only asks for the dismissal. The strip stays in place until its owner takes it
    // away.
    done->signal_clicked().connect([&paneActions] { paneActions.attentionStrip.dismissHumanAttentionBanner(); });
    strip->append(*done);
    return strip;
}

Gtk::Widget* KavoStageOverlays::errorOverlay(const KavoServicePaneActions& paneActions,
                                             const KavoServiceInstance& service, const std::string& message) {
    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
    card->add_css_class("vorn-load-error");
    card->set_halign(Gtk::Align::CENTER);
    card->set_valign(Gtk::Align::CENTER);
    card->add_css_class("kavo-stage-error-card");
    card->append(*KavoViewKit::symbol("wifi.exclamationmark", 32, "vorn-warning"));
    card->append(*KavoViewKit::label(service.name, "kavo-stage-error-title"));
    auto* detail = KavoViewKit::label(message, "kavo-stage-error-detail");
    vornWrapAtWords(*detail);
    detail->set_justify(Gtk::Justification::CENTER);
    // Limits the natural width, so a long message wraps at about 52 characters instead of
    // stretching the card.
    detail->set_max_width_chars(52);
    card->append(*detail);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    buttons->set_halign(Gtk::Align::CENTER);
    auto* retry = labelledButton("arrow.clockwise", text(paneActions, "Retry", "Tekrar Dene"), true);
    // Both act on the card's own service: in the second pane that is not the selected one.
    retry->signal_clicked().connect([&paneActions, id = service.id] { paneActions.pages.reloadService(id, true); });
    buttons->append(*retry);
    auto* browser = labelledButton("safari", text(paneActions, "Open in Browser", "Tarayıcıda Aç"), false);
    browser->signal_clicked().connect(
        [&paneActions, id = service.id] { paneActions.pages.openServiceInExternalBrowser(id); });
    buttons->append(*browser);
    card->append(*buttons);
    return card;
}

Gtk::Widget* KavoStageOverlays::sleepingOrLazyView(const KavoServicePaneActions& paneActions,
                                                   const KavoServiceInstance& service,
                                                   const KavoServiceRuntimeState& state) {
    // The service's own colour, fully opaque here; the emblem below derives its fainter tones from
    // it.
    const auto accent = VornColor::fromHex(service.accentHex, 1);
    auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    outer->set_halign(Gtk::Align::CENTER);
    outer->set_valign(Gtk::Align::CENTER);
    // The margin sits on the outer box, outside the styled card, so the card keeps 24 pixels from
    // the stage's edges. That is why the outer box is returned.
    outer->set_margin(24);
    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 18);
    card->add_css_class("kavo-stage-sleeping-card");
    outer->append(*card);

    // An overlay takes its size from its main child, here the circle of 78 by 78, so the glyph
    // drawn over it cannot change the emblem's size.
    auto* emblem = Gtk::make_managed<Gtk::Overlay>();
    auto* circle = Gtk::make_managed<Gtk::Box>();
    circle->set_size_request(78, 78);
    circle->set_halign(Gtk::Align::CENTER);
    circle->add_css_class("kavo-stage-sleeping-emblem");
    KavoViewKit::fill(*circle, accent.withOpacity(0.18), accent.withOpacity(0.5));
    emblem->set_child(*circle);
    auto* glyph = KavoViewKit::symbol(service.symbolName, 32, accent);
    glyph->set_halign(Gtk::Align::CENTER);
    glyph->set_valign(Gtk::Align::CENTER);
    emblem->add_overlay(*glyph);
    emblem->set_halign(Gtk::Align::CENTER);
    card->append(*emblem);

    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    texts->append(*KavoViewKit::label(service.name, "kavo-stage-sleeping-title"));
    // Any lifecycle other than sleeping gets the standby text, so the caller has to make sure that
    // this card suits the state.
    const auto status =
        state.lifecycle == KavoServiceLifecycle::sleeping
            ? text(paneActions, "Hibernated · 0% CPU · Your login session is safely preserved on disk",
                   "Uyku Modunda · %0 CPU · Oturumunuz diskte güvenle korunuyor")
            : text(paneActions, "Lazy Standby · 0 MB RAM until opened", "Tembel Bekleme · Açılana kadar 0 MB RAM");
    auto* statusLabel = KavoViewKit::label(status, "kavo-stage-sleeping-status");
    vornWrapAtWords(*statusLabel);
    statusLabel->set_justify(Gtk::Justification::CENTER);
    statusLabel->set_max_width_chars(56);
    texts->append(*statusLabel);
    card->append(*texts);

    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    buttons->set_halign(Gtk::Align::CENTER);
    auto* wake = labelledButton("bolt.fill", text(paneActions, "Wake Up & Connect", "Uyandır ve Bağlan"), true);
    // Both handlers keep a full copy of the service, since the operations take the service itself
    // and not its id. The copy dates from when the card was built, so an edited service needs a
    // new card.
    wake->signal_clicked().connect([&paneActions, service] { paneActions.sleep.wakeService(service); });
    auto* settings =
        labelledButton("slider.horizontal.3", text(paneActions, "Service Settings", "Servis Ayarları"), false);
    settings->signal_clicked().connect([&paneActions, service] { paneActions.sheets.editService(service); });
    buttons->append(*wake);
    buttons->append(*settings);
    card->append(*buttons);
    return outer;
}

}  // namespace vorn
