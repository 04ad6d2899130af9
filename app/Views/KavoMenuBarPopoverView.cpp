/*
 * Builds the tray popover's widgets once and from then on changes only what they show. The
 * constructor assembles header, body and footer with empty texts, and a first direct update()
 * fills them from the workspace. Later changes of services, runtime states, notifications,
 * settings, language or the snooze end reach update() through one coalesced idle request. Clicks
 * go the other way, to the workspace's controls or the host's callbacks; the popover does not
 * redraw itself on a click but waits for the change signals that follow.
 */
#include "app/Views/KavoMenuBarPopoverView.hpp"

#include <giomm/simpleactiongroup.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/popovermenu.h>

#include "app/Views/KavoViewKit.hpp"
#include "core/Models/KavoRightPanelMode.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornHeightSharingColumn.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/CoalescedIdleAction.hpp"

namespace vorn {
namespace {

using P = KavoMenuBarPopoverPresentation;

// The constructor makes an action from each value, while showTexts() spells the same names out in
// its menu entries: 60 becomes "snooze-60" here and "tray.snooze-60" there. A value changed here
// needs its menu entry changed too, or the entry has no action behind it.
constexpr int snoozeMinutes[] = {30, 60, 120};

// Each list is as tall as its rows while both fit; else the two share the height by their lengths,
// each scrolling in its part, so that many services leave the alerts in view and four alerts leave
// most of the height to many services. Neither list gets less than this share of the height, or all
// of its rows when they take less: two alerts in the popover's height.
constexpr double floorShareOfAList = 0.4;

// Passing on the natural height lets the list ask for as much as its rows need, which is what the
// sharing column divides by. Without horizontal scrolling the rows' minimum width counts in full,
// so long texts have to shorten within the rows.
void scrollRows(Gtk::ScrolledWindow& scroller, Gtk::Widget& rows) {
    scroller.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller.set_propagate_natural_height(true);
    scroller.set_child(rows);
}

// The title starts empty; showTexts() gives it its words at the first update and at a change of
// language.
Gtk::Label* sectionTitle() {
    auto* title = KavoViewKit::label("", "kavo-tray-section-title");
    title->set_xalign(0);
    return title;
}

}  // namespace

// The workspace parts are copied, but the sleep and do-not-disturb controls among them are
// references, so what they refer to has to outlive the popover. The three builders must run before
// update(), which writes through the widget pointers they set.
KavoMenuBarPopoverView::KavoMenuBarPopoverView(const Needs& workspace, Actions actions)
    : workspace_(workspace),
      actions_(std::move(actions)),
      content_(Gtk::Orientation::VERTICAL, 0),
      updateSoon_(std::make_unique<CoalescedIdleAction>([this] { update(); })) {
    set_size_request(width, height);
    add_css_class("vorn-tray-popover-view");
    // An overlay takes its size from its main child, here the ground, and not from what is laid
    // over it. Long lists in the content therefore do not make the popover grow; they scroll
    // instead.
    set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));
    add_overlay(content_);

    auto group = Gio::SimpleActionGroup::create();
    // The minutes are captured by value, so each action keeps its own duration after the loop
    // ends.
    for (int minutes : snoozeMinutes)
        group->add_action("snooze-" + std::to_string(minutes),
                          [this, minutes] { workspace_.doNotDisturb.snoozeDoNotDisturb(minutes); });
    // The group's name is the prefix in the menu entries. The snooze menu hangs on a button inside
    // this view, so its actions are looked up through the view's group.
    insert_action_group("tray", group);

    content_.append(*header());
    content_.append(*KavoViewKit::divider(false, "kavo-separator"));
    content_.append(*body());
    content_.append(*KavoViewKit::divider(false, "kavo-separator"));
    content_.append(*footer());

    // Shown after the change, never from inside a handler of a button that may leave with it.
    auto updateSoon = [this](const auto&) { updateSoon_->request(); };
    // These six sources are the ones whose changes update() shows. A new value read there needs
    // its own connection here, or the popover stays stale until something else changes.
    connections_.push_back(workspace_.listing.serviceList.services.signalChanged().connect(updateSoon));
    connections_.push_back(workspace_.listing.runtime.runtimeStates.signalChanged().connect(updateSoon));
    connections_.push_back(workspace_.feed.state.notificationFeed.signalChanged().connect(updateSoon));
    connections_.push_back(workspace_.listing.settings.settings.signalChanged().connect(updateSoon));
    connections_.push_back(workspace_.listing.settings.language.signalChanged().connect(updateSoon));
    connections_.push_back(workspace_.doNotDisturb.dndSnoozeUntil().signalChanged().connect(updateSoon));
    // The first fill does not wait for the idle request, so the popover has its texts and rows
    // when the constructor returns.
    update();
}

// Defined here because the header only declares CoalescedIdleAction, and its unique_ptr needs the
// whole type to delete it. Members go in reverse order: the connections first, then the idle
// action, then the rows and widgets it would update.
KavoMenuBarPopoverView::~KavoMenuBarPopoverView() = default;

// textsLanguage_ is empty at first, so the first call always sets the texts; later calls do so
// only after a change of language. Services and alerts are gone through each time, as their rows
// also depend on states and settings.
void KavoMenuBarPopoverView::update() {
    const auto language = workspace_.listing.settings.language.get();
    if (textsLanguage_ != language) showTexts(language);
    showDoNotDisturb();
    showServices();
    showAlerts();
}

// Sets the texts that depend on the language alone. The counter and the rows' texts also follow
// the language, but showServices() and showAlerts() set them at every update.
void KavoMenuBarPopoverView::showTexts(VornLanguage language) {
    auto text = [language](const char* english, const char* turkish) { return vornText(english, turkish, language); };
    VornTooltip::set(*doNotDisturb_,
                     text("Do Not Disturb (right-click for Focus Timer)", "Rahatsız Etme (süre için sağ tıklayın)"));
    // The popover menu was made from this same menu object, so refilling it in place is enough.
    // Without emptying it first, a second language would leave six entries instead of three.
    snoozeMenu_->remove_all();
    snoozeMenu_->append(text("Snooze 30 Minutes", "30 Dakika Sessize Al"), "tray.snooze-30");
    snoozeMenu_->append(text("Snooze 1 Hour", "1 Saat Sessize Al"), "tray.snooze-60");
    snoozeMenu_->append(text("Snooze 2 Hours", "2 Saat Sessize Al"), "tray.snooze-120");
    VornTooltip::set(*assistant_, text("Open AI Chat Assistant", "AI Sohbet Asistanını Aç"));
    openLabel_->set_text(text("Open", "Aç"));
    servicesTitle_->set_text(text("SERVICES", "SERVİSLER"));
    noServices_->set_text(text("No services added yet.", "Henüz servis eklenmedi."));
    alertsTitle_->set_text(text("RECENT ALERTS", "SON BİLDİRİMLER"));
    sleepInactive_->set_child(*vornMakeSymbolLabel("moon.zzz.fill", text("Sleep Inactive", "Pasifleri Uyut")));
    quit_->set_label(text("Quit", "Çık"));
    textsLanguage_ = language;
}

// Sets assistant_ and openLabel_, and doNotDisturb_ through doNotDisturbButton(). The name takes
// the spare width and so pushes the buttons to the far end.
Gtk::Widget* KavoMenuBarPopoverView::header() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->add_css_class("kavo-tray-header");
    row->append(*Gtk::make_managed<VornBrandMark>(20, VornBrandMarkStyle::app(VornAppIdentity::vornKavo)));
    auto* name = KavoViewKit::label("VornKavo", "kavo-tray-brand");
    name->set_hexpand(true);
    name->set_xalign(0);
    row->append(*name);
    row->append(*doNotDisturbButton());

    assistant_ = Gtk::make_managed<Gtk::Button>();
    assistant_->set_child(*KavoViewKit::symbol("sparkles", 12, "vorn-accent"));
    VornGlassButtonStyle::apply(*assistant_, false);
    // The chat panel is asked for before the host opens the window, so the window need not show
    // another panel first.
    assistant_->signal_clicked().connect([this] {
        workspace_.panels.rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
        actions_.openMainWindow();
    });
    row->append(*assistant_);

    auto* open = Gtk::make_managed<Gtk::Button>();
    openLabel_ = KavoViewKit::label("", "kavo-tray-open-label");
    open->set_child(*openLabel_);
    VornPrimaryButtonStyle::apply(*open);
    open->signal_clicked().connect([this] { actions_.openMainWindow(); });
    row->append(*open);
    return row;
}

// The button has neither child nor style until showDoNotDisturb() gives it both at the first
// update.
Gtk::Widget* KavoMenuBarPopoverView::doNotDisturbButton() {
    doNotDisturb_ = Gtk::make_managed<Gtk::Button>();
    doNotDisturb_->signal_clicked().connect([this] { workspace_.doNotDisturb.toggleDoNotDisturb(std::nullopt); });
    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(snoozeMenu_);
    popover->set_parent(*doNotDisturb_);
    popover->set_has_arrow(false);
    // A popover attached by set_parent() is not taken off by the button itself, so it is detached
    // as the button is destroyed; GTK warns about a widget finalized with children left.
    doNotDisturb_->signal_destroy().connect([popover] { popover->unparent(); });
    auto secondaryClick = Gtk::GestureClick::create();
    // Button 3 is the secondary one. A click gesture listens to button 1 by default, which is the
    // button's own click and toggles do-not-disturb.
    secondaryClick->set_button(3);
    secondaryClick->signal_pressed().connect([popover](int, double, double) { popover->popup(); });
    doNotDisturb_->add_controller(secondaryClick);
    return doNotDisturb_;
}

// Compares the label with the one shown last and rebuilds the button's content only when they
// differ, so unrelated changes leave the button untouched. Nothing is remembered at first, so the
// first call always builds it.
void KavoMenuBarPopoverView::showDoNotDisturb() {
    const auto label = P::doNotDisturbLabel(workspace_.listing.settings.settings.get().doNotDisturb,
                                            workspace_.doNotDisturb.dndSnoozeEndTimeFormatted());
    if (doNotDisturbShown_ == label) return;
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    content->append(*KavoViewKit::symbol(label.symbolName, 12, label.warning ? "vorn-warning" : "vorn-text-primary"));
    if (label.snoozeEnd) {
        auto* time = KavoViewKit::label(*label.snoozeEnd, "kavo-tray-snooze-end");
        time->add_css_class("vorn-monospace");
        content->append(*time);
    }
    doNotDisturb_->set_child(*content);
    // The style depends on the warning flag, so it is applied again with each new label.
    VornGlassButtonStyle::apply(*doNotDisturb_, label.warning);
    doNotDisturbShown_ = label;
}

Gtk::Widget* KavoMenuBarPopoverView::body() {
    // With a floor of 0.4, a list sharing 300 pixels keeps at least 120 of them, or less when its
    // rows need less.
    auto* column = Gtk::make_managed<VornHeightSharingColumn>(12, floorShareOfAList);
    column->add_css_class("kavo-tray-services");
    column->set_vexpand(true);

    auto* services = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    servicesTitle_ = sectionTitle();
    servicesTitle_->set_hexpand(true);
    titleRow->append(*servicesTitle_);
    counter_ = KavoViewKit::label("", "kavo-tray-counter");
    // Figures of one width, without setting the words beside them in a monospace face that lacks their script.
    counter_->add_css_class("vorn-tabular-figures");
    titleRow->append(*counter_);
    services->append(*titleRow);
    // This text and the services' scroller stand in the same place; showServices() shows exactly
    // one of them.
    noServices_ = KavoViewKit::label("", "kavo-tray-empty-text");
    noServices_->set_xalign(0);
    noServices_->add_css_class("kavo-tray-empty");
    services->append(*noServices_);
    scrollRows(servicesScroller_, servicesList_);
    services->append(servicesScroller_);
    column->append(*services);

    // The title is inside the section, so hiding the section when there are no alerts takes the
    // title with it.
    alertsSection_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    alertsTitle_ = sectionTitle();
    alertsSection_->append(*alertsTitle_);
    scrollRows(alertsScroller_, alertsList_);
    alertsSection_->append(alertsScroller_);
    column->append(*alertsSection_);
    return column;
}

void KavoMenuBarPopoverView::showServices() {
    const auto& services = workspace_.listing.serviceList.services.get();
    const auto& states = workspace_.listing.runtime.runtimeStates.get();
    const bool colouredBadges = workspace_.listing.settings.settings.get().coloredDockBadges;
    const auto language = workspace_.listing.settings.language.get();
    counter_->set_text(P::counterText(workspace_.sleep.residentServiceCount(), services.size(), language));
    noServices_->set_visible(services.empty());
    servicesScroller_.set_visible(!services.empty());

    // Rows are matched by service id: the first function reads the id, the second makes a row for
    // a new one, the third brings a row up to date.
    serviceRows_.show(
        services, [](const KavoServiceInstance& service) -> const VornUUID& { return service.id; },
        [this](const VornUUID& id) {
            auto* row = Gtk::make_managed<KavoTrayServiceRow>();
            // The click holds a copy of the id and not the service, since the row can stay while
            // the list it came from is replaced.
            row->signal_clicked().connect([this, id] { actions_.selectService(id); });
            return row;
        },
        [&](KavoTrayServiceRow& row, const KavoServiceInstance& service) {
            row.update(service, P::serviceRow(service, states, colouredBadges, language));
        });
}

void KavoMenuBarPopoverView::showAlerts() {
    const auto alerts =
        P::recentAlerts(workspace_.feed.state.notificationFeed.get(), workspace_.listing.serviceList.services.get());
    const bool hidePreviews = workspace_.listing.settings.settings.get().hideNotificationPreviews;
    const auto language = workspace_.listing.settings.language.get();
    alertsSection_->set_visible(!alerts.empty());

    // Must come before the rows change: it is given the ids still on screen, from which the place
    // being read is kept.
    alertInView_.keepThroughChange(alertRows_.ids());
    alertRows_.show(
        alerts, [](const KavoNotificationItem& item) -> const VornUUID& { return item.id; },
        [this](const VornUUID&) {
            // The row hands the alert itself to the callback, so the id is not needed here.
            return Gtk::make_managed<KavoTrayAlertRow>(
                [this](const KavoNotificationItem& item) { actions_.openAlert(item); });
        },
        [&](KavoTrayAlertRow& row, const KavoNotificationItem& item) {
            // Headline and preview are worked out at every update, so switching the preview
            // setting or the language also changes rows already shown.
            row.update(item, P::alertHeadline(item, language), P::alertPreview(item, hidePreviews, language));
        });
}

// Both buttons are made without words; showTexts() gives the first a symbol with its text and the
// second its label.
Gtk::Widget* KavoMenuBarPopoverView::footer() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->add_css_class("kavo-tray-footer");
    sleepInactive_ = Gtk::make_managed<Gtk::Button>();
    VornGlassButtonStyle::apply(*sleepInactive_, false);
    // The button is given the spare width but stays at its start, which keeps it at its natural
    // size and moves the quit button to the far end.
    sleepInactive_->set_hexpand(true);
    sleepInactive_->set_halign(Gtk::Align::START);
    sleepInactive_->signal_clicked().connect([this] { workspace_.sleep.sleepInactiveServices(false); });
    row->append(*sleepInactive_);
    quit_ = Gtk::make_managed<Gtk::Button>();
    VornGlassButtonStyle::apply(*quit_, false);
    quit_->signal_clicked().connect([this] { actions_.quit(); });
    row->append(*quit_);
    return row;
}

}  // namespace vorn
