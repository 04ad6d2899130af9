#include "app/Views/KavoMenuBarPopoverView.hpp"

#include <giomm/menu.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/button.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/scrolledwindow.h>

#include "app/ViewState/KavoMenuBarPopoverPresentation.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/CoalescedIdleAction.hpp"

namespace vorn {
namespace {

using P = KavoMenuBarPopoverPresentation;

constexpr int snoozeMinutes[] = {30, 60, 120};

Gtk::Button* plainButton(Gtk::Widget& child) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_child(child);
    return button;
}

Gtk::Widget* rowSurface(Gtk::Widget& row) {
    row.add_css_class("kavo-tray-row");
    return &row;
}

Gtk::Label* sectionTitle(const std::string& text) {
    auto* title = KavoViewKit::label(text, "kavo-tray-section-title");
    title->set_xalign(0);
    return title;
}

}  // namespace

KavoMenuBarPopoverView::KavoMenuBarPopoverView(const Needs& workspace, Actions actions)
    : workspace_(workspace),
      actions_(std::move(actions)),
      content_(Gtk::Orientation::VERTICAL, 0),
      rebuildSoon_(std::make_unique<CoalescedIdleAction>([this] { rebuild(); })) {
    set_size_request(width, height);
    add_css_class("vorn-tray-popover-view");
    set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));
    add_overlay(content_);

    // The snooze menu's actions live as long as the view, across redraws.
    auto group = Gio::SimpleActionGroup::create();
    for (int minutes : snoozeMinutes)
        group->add_action("snooze-" + std::to_string(minutes),
                          [this, minutes] { workspace_.doNotDisturb.snoozeDoNotDisturb(minutes); });
    insert_action_group("tray", group);

    // Redrawn after the change, never from inside a handler of a button it is about to replace.
    auto redraw = [this](const auto&) { rebuildSoon_->request(); };
    connections_.push_back(workspace_.listing.services().signalChanged().connect(redraw));
    connections_.push_back(workspace_.listing.runtimeStates().signalChanged().connect(redraw));
    connections_.push_back(workspace_.feed.notificationFeed().signalChanged().connect(redraw));
    connections_.push_back(workspace_.listing.settings().signalChanged().connect(redraw));
    connections_.push_back(workspace_.listing.language().signalChanged().connect(redraw));
    connections_.push_back(workspace_.doNotDisturb.dndSnoozeUntil().signalChanged().connect(redraw));
    rebuild();
}

KavoMenuBarPopoverView::~KavoMenuBarPopoverView() = default;

void KavoMenuBarPopoverView::rebuild() {
    while (auto* child = content_.get_first_child()) content_.remove(*child);
    content_.append(*header());
    content_.append(*KavoViewKit::divider(false, "kavo-separator"));
    content_.append(*body());
    content_.append(*KavoViewKit::divider(false, "kavo-separator"));
    content_.append(*footer());
}

Gtk::Widget* KavoMenuBarPopoverView::header() {
    const auto language = workspace_.listing.language().get();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->add_css_class("kavo-tray-header");
    row->append(*Gtk::make_managed<VornBrandMark>(20, VornBrandMarkStyle::app(VornAppIdentity::vornKavo)));
    auto* name = KavoViewKit::label("VornKavo", "kavo-tray-brand");
    name->set_hexpand(true);
    name->set_xalign(0);
    row->append(*name);
    row->append(*doNotDisturbButton());

    auto* assistant = Gtk::make_managed<Gtk::Button>();
    assistant->set_child(*KavoViewKit::symbol("sparkles", 12, "vorn-accent"));
    VornGlassButtonStyle::apply(*assistant, false);
    VornTooltip::set(*assistant, vornText("Open AI Chat Assistant", "AI Sohbet Asistanını Aç", language));
    assistant->signal_clicked().connect([this] {
        workspace_.panels.showAIChatPanel();
        actions_.openMainWindow();
    });
    row->append(*assistant);

    auto* open = Gtk::make_managed<Gtk::Button>();
    open->set_child(*KavoViewKit::label(vornText("Open", "Aç", language), "kavo-tray-open-label"));
    VornPrimaryButtonStyle::apply(*open);
    open->signal_clicked().connect([this] { actions_.openMainWindow(); });
    row->append(*open);
    return row;
}

Gtk::Widget* KavoMenuBarPopoverView::doNotDisturbButton() {
    const auto language = workspace_.listing.language().get();
    const bool on = workspace_.listing.settings().get().doNotDisturb;
    const auto label = P::doNotDisturbLabel(on, workspace_.doNotDisturb.dndSnoozeEndTimeFormatted());
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    const char* colour = label.warning ? "vorn-warning" : "vorn-text-primary";
    content->append(*KavoViewKit::symbol(label.symbolName, 12, colour));
    if (label.snoozeEnd) {
        auto* time = KavoViewKit::label(*label.snoozeEnd, "kavo-tray-snooze-end");
        time->add_css_class("vorn-monospace");
        content->append(*time);
    }
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(*content);
    VornGlassButtonStyle::apply(*button, label.warning);
    VornTooltip::set(*button, vornText("Do Not Disturb (right-click for Focus Timer)",
                                       "Rahatsız Etme (süre için sağ tıklayın)", language));
    button->signal_clicked().connect([this] { workspace_.doNotDisturb.toggleDoNotDisturb(std::nullopt); });

    auto menu = Gio::Menu::create();
    menu->append(vornText("Snooze 30 Minutes", "30 Dakika Sessize Al", language), "tray.snooze-30");
    menu->append(vornText("Snooze 1 Hour", "1 Saat Sessize Al", language), "tray.snooze-60");
    menu->append(vornText("Snooze 2 Hours", "2 Saat Sessize Al", language), "tray.snooze-120");
    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(menu);
    popover->set_parent(*button);
    popover->set_has_arrow(false);
    button->signal_destroy().connect([popover] { popover->unparent(); });
    auto secondaryClick = Gtk::GestureClick::create();
    secondaryClick->set_button(3);
    secondaryClick->signal_pressed().connect([popover](int, double, double) { popover->popup(); });
    button->add_controller(secondaryClick);
    return button;
}

Gtk::Widget* KavoMenuBarPopoverView::body() {
    const auto language = workspace_.listing.language().get();
    const auto& services = workspace_.listing.services().get();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    column->add_css_class("kavo-tray-services");

    auto* section = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* title = sectionTitle(vornText("SERVICES", "SERVİSLER", language));
    title->set_hexpand(true);
    titleRow->append(*title);
    auto* counter = KavoViewKit::label(
        P::counterText(workspace_.sleep.residentServiceCount(), services.size(), language), "kavo-tray-counter");
    counter->add_css_class("vorn-monospace");
    titleRow->append(*counter);
    section->append(*titleRow);
    if (services.empty()) {
        auto* empty = KavoViewKit::label(vornText("No services added yet.", "Henüz servis eklenmedi.", language),
                                         "kavo-tray-empty-text");
        empty->set_xalign(0);
        empty->add_css_class("kavo-tray-empty");
        section->append(*empty);
    }
    for (const auto& service : services) section->append(*serviceRow(service));
    column->append(*section);

    const auto alerts = P::recentAlerts(workspace_.feed.notificationFeed().get());
    if (!alerts.empty()) {
        auto* alertSection = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
        alertSection->append(*sectionTitle(vornText("RECENT ALERTS", "SON BİLDİRİMLER", language)));
        for (const auto& item : alerts) alertSection->append(*alertRow(item));
        column->append(*alertSection);
    }

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller->set_vexpand(true);
    scroller->set_child(*column);
    return scroller;
}

Gtk::Widget* KavoMenuBarPopoverView::serviceRow(const KavoServiceInstance& service) {
    const auto& settings = workspace_.listing.settings().get();
    const auto look = P::serviceRow(service, workspace_.listing.runtimeStates().get(), settings.coloredDockBadges,
                                    workspace_.listing.language().get());
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 9);
    row->append(*Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString, service.accentHex,
                                                        service.symbolName, 22, look.dimmed));
    auto* name = KavoViewKit::label(service.name, "kavo-tray-service-name");
    name->set_hexpand(true);
    name->set_xalign(0);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    row->append(*name);
    if (look.countText)
        row->append(*KavoViewKit::countPill(*look.countText, look.pillStyle, service.accentHex));
    else if (look.showsMoon)
        row->append(*KavoViewKit::symbol("moon.zzz.fill", 10, "vorn-text-muted"));
    auto* button = plainButton(*rowSurface(*row));
    button->signal_clicked().connect([this, id = service.id] { actions_.selectService(id); });
    return button;
}

Gtk::Widget* KavoMenuBarPopoverView::alertRow(const KavoNotificationItem& item) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* dot = Gtk::make_managed<Gtk::Box>();
    dot->set_size_request(6, 6);
    dot->set_valign(Gtk::Align::CENTER);
    dot->add_css_class("kavo-tray-alert-dot");
    KavoViewKit::fill(*dot, VornColor::fromHex(item.serviceAccentHex, 1));
    first->append(*dot);
    auto* headline = KavoViewKit::label(P::alertHeadline(item), "kavo-tray-alert-headline");
    headline->set_ellipsize(Pango::EllipsizeMode::END);
    headline->set_xalign(0);
    first->append(*headline);
    column->append(*first);
    if (const auto preview = P::alertPreview(item, workspace_.listing.settings().get().hideNotificationPreviews,
                                             workspace_.listing.language().get())) {
        auto* body = KavoViewKit::label(*preview, "kavo-tray-alert-body");
        body->set_ellipsize(Pango::EllipsizeMode::END);
        body->set_xalign(0);
        column->append(*body);
    }
    auto* button = plainButton(*rowSurface(*column));
    button->signal_clicked().connect([this, item] { workspace_.feed.jumpToNotification(item); });
    return button;
}

Gtk::Widget* KavoMenuBarPopoverView::footer() {
    const auto language = workspace_.listing.language().get();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->add_css_class("kavo-tray-footer");
    auto* sleep = Gtk::make_managed<Gtk::Button>();
    sleep->set_child(*vornMakeSymbolLabel("moon.zzz.fill", vornText("Sleep Inactive", "Pasifleri Uyut", language)));
    VornGlassButtonStyle::apply(*sleep, false);
    sleep->set_hexpand(true);
    sleep->set_halign(Gtk::Align::START);
    sleep->signal_clicked().connect([this] { workspace_.sleep.sleepInactiveServices(false); });
    row->append(*sleep);
    auto* quit = Gtk::make_managed<Gtk::Button>(vornText("Quit", "Çık", language));
    VornGlassButtonStyle::apply(*quit, false);
    quit->signal_clicked().connect([this] { actions_.quit(); });
    row->append(*quit);
    return row;
}

}  // namespace vorn
