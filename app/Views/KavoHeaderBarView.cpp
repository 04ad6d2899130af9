/*
 * Lays out the window's header and keeps it in step with the workspace: the brand and the selected
 * service's bar at the start, the controls at the end. Clicks only call the workspace, whose
 * signals then lead to refresh() or to a narrower refresh where little can have changed. The
 * refresh methods read current values instead of what a signal carried, so they may run in any
 * order once the first refresh() has made the labels. The pill, the bell and the panel buttons
 * each remember a key of what they last showed and return early when it is the same.
 */
#include "app/Views/KavoHeaderBarView.hpp"

#include <algorithm>

#include <gtkmm/gestureclick.h>

#include "app/Views/KavoActiveServiceBar.hpp"
#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Design/VornSingleNodeBin.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornCreditsHeaderPill.hpp"

namespace vorn {
namespace {

VornColor accent() { return accentColor(VornProductPalette::deepCyan); }

// Centred down the bar, so parts of different heights share one middle line.
Gtk::Box* row(int spacing) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, spacing);
    box->set_valign(Gtk::Align::CENTER);
    return box;
}

// Starts with the style's flag off; refreshBell() and refreshPanelButtons() apply the style again
// with it on while their button's state is on.
void setUpGlassButton(Gtk::Button& button) {
    VornGlassButtonStyle::apply(button, false);
    button.set_valign(Gtk::Align::CENTER);
}

}  // namespace

KavoHeaderBarView::KavoHeaderBarView(const Needs& workspace, Glib::RefPtr<Gio::MenuModel> mainMenu,
                                     std::shared_ptr<VornCreditsAccountStore> credits)
    : VornUnifiedHeaderBar(height, trailingPadding, verticalPadding, "kavo-header-bar"), workspace_(workspace) {
    installActions();
    // The prefix must match the one in the bell menu's "header.snooze" and
    // "header.do-not-disturb". GTK looks actions up through the parents, and the menu's popover
    // hangs from the bell inside this bar, so it finds the group here.
    insert_action_group("header", actions_);
    auto& content = this->content();
    content.set_spacing(6);

    brand_.set_valign(Gtk::Align::CENTER);
    brand_.append(*Gtk::make_managed<VornBrandMark>(20, VornBrandMarkStyle::app(VornAppIdentity::vornKavo)));
    brand_.append(*KavoViewKit::label("VornKavo", "kavo-header-brand"));
    // Each part reaches the frame as one node, and is drawn again only when it changes.
    content.append(*Gtk::make_managed<VornSingleNodeBin>(brand_));

    // Kept as a member because it is hidden along with the service bar when no service is
    // selected.
    serviceDivider_ = KavoViewKit::divider(true, "kavo-header-divider");
    serviceDivider_->set_size_request(1, 16);
    serviceDivider_->set_valign(Gtk::Align::CENTER);
    content.append(*serviceDivider_);
    serviceBar_ = Gtk::make_managed<KavoActiveServiceBar>(workspace_.serviceBar);
    content.append(*Gtk::make_managed<VornSingleNodeBin>(*serviceBar_));

    // The spacer: the trailing controls keep to the end, at least 8 points from the bar.
    trailing_.set_hexpand(true);
    // The box takes all spare width while its contents stay at its end.
    trailing_.set_halign(Gtk::Align::END);
    trailing_.set_margin_start(8);
    trailing_.set_valign(Gtk::Align::CENTER);
    content.append(trailing_);

    for (auto* button : {&quickSwitcher_, &memoryPill_, &bell_, &ai_, &feed_, &settings_}) setUpGlassButton(*button);
    quickSwitcher_.set_child(*KavoViewKit::symbol("magnifyingglass", 12, "vorn-text-primary"));
    quickSwitcher_.signal_clicked().connect([this] { workspace_.panels.overlays.toggleQuickSwitcher(); });
    memoryPill_.signal_clicked().connect([this] { workspace_.serviceBar.sleep.sleepInactiveServices(false); });
    // A click passes no wanted state, whereas the menu's action passes the state to set.
    bell_.signal_clicked().connect([this] { workspace_.doNotDisturb.toggleDoNotDisturb(std::nullopt); });
    auto secondaryClick = Gtk::GestureClick::create();
    // Button 3 is the secondary mouse button; the button's own clicked signal answers only the
    // primary one.
    secondaryClick->set_button(3);
    secondaryClick->signal_pressed().connect([this](int, double, double) { showBellMenu(); });
    bell_.add_controller(secondaryClick);
    // Nothing is restyled here: the lit look follows from the settings signal, through
    // refreshPanelButtons().
    ai_.signal_clicked().connect([this] { workspace_.panels.rightPanel.toggleRightPanel(KavoRightPanelMode::aiChat); });
    feed_.signal_clicked().connect([this] { workspace_.panels.rightPanel.toggleRightPanel(KavoRightPanelMode::feed); });
    settings_.set_child(*KavoViewKit::symbol("gearshape.fill", 12, "vorn-text-primary"));
    settings_.signal_clicked().connect([this] { workspace_.panels.overlays.showSettings(); });

    creditsPill_ = Gtk::make_managed<VornCreditsHeaderPill>(std::move(credits), accent(),
                                                            workspace_.serviceBar.listing.settings.language);
    creditsPill_->set_valign(Gtk::Align::CENTER);

    mainMenu_.set_icon_name("open-menu-symbolic");
    mainMenu_.add_css_class("vorn-main-menu");
    // A popover's items are widgets that most sessions never show: they are made on the first opening.
    mainMenuModel_ = std::move(mainMenu);
    mainMenu_.set_create_popup_func([this] {
        if (!mainMenu_.get_menu_model()) mainMenu_.set_menu_model(mainMenuModel_);
    });
    // Without a menu the button is hidden. The member is tested, as the parameter has been moved
    // from.
    mainMenu_.set_visible(static_cast<bool>(mainMenuModel_));
    mainMenu_.set_valign(Gtk::Align::CENTER);
    mainMenu_.set_has_frame(false);

    // The order here is the order on screen. The list's type is spelled out because the controls
    // are of different classes.
    for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{&quickSwitcher_, &memoryPill_, &bell_, creditsPill_,
                                                                    &ai_, &feed_, &settings_, &mainMenu_})
        // Each its own node: a new count in the feed button draws that button again, not the row.
        trailing_.append(*Gtk::make_managed<VornSingleNodeBin>(*control));

    auto& listing = workspace_.serviceBar.listing;
    // One generic handler fits signals of different value types, since refresh() takes nothing
    // from the argument.
    const auto update = [this](const auto&) { refresh(); };
    connections_.push_back(listing.settings.language.signalChanged().connect(update));
    connections_.push_back(listing.serviceList.services.signalChanged().connect(update));
    connections_.push_back(listing.settings.settings.signalChanged().connect(update));
    connections_.push_back(listing.selection.selectedServiceID.signalChanged().connect(update));
    connections_.push_back(
        listing.runtime.runtimeStates.signalChanged().connect([this](const std::vector<VornUUID>& ids) {
            // Pages report often: only the selected service's bar and the residency count can change.
            if (const auto selected = workspace_.serviceBar.listing.selection.selectedServiceID.get();
                selected && std::find(ids.begin(), ids.end(), *selected) != ids.end())
                refreshServiceBar();
            // Not tied to the selection: a page in the background waking or going to sleep also
            // changes the count.
            refreshMemoryPill();
        }));
    connections_.push_back(workspace_.serviceBar.split.state.secondaryServiceID.signalChanged().connect(update));
    // A notification changes only the feed button's count.
    connections_.push_back(
        workspace_.feed.state.notificationFeed.signalChanged().connect([this](const auto&) { refreshFeedCount(); }));
    // A new snooze end changes the time beside the bell and its tooltip.
    connections_.push_back(workspace_.doNotDisturb.dndSnoozeUntil().signalChanged().connect(update));
    // Fills the header for the first time. It also makes the feed counter and the bell's menu,
    // which the notification handler and showBellMenu() use without making them.
    refresh();
}

KavoHeaderBarView::~KavoHeaderBarView() {
    // The popover was attached with set_parent(), not as a managed child, so it must be detached
    // before the bell goes.
    if (bellPopover_) bellPopover_->unparent();
}

// Reads the language at each call, so a text changes only when the refresh that sets it runs
// again.
std::string KavoHeaderBarView::text(const std::string& english, const std::string& turkish) const {
    return vornText(english, turkish, workspace_.serviceBar.listing.settings.language.get());
}

std::string KavoHeaderBarView::shortcut(const char* accelerator) const { return VornShortcutLabel::of(accelerator); }

// The declared types, "i" for an int and "b" for a bool, must match the targets set in
// refreshBell(), since the casts here expect exactly those. Choosing one hour, for example,
// delivers 60.
void KavoHeaderBarView::installActions() {
    auto snooze = Gio::SimpleAction::create("snooze", Glib::VariantType("i"));
    snooze->signal_activate().connect([this](const Glib::VariantBase& minutes) {
        workspace_.doNotDisturb.snoozeDoNotDisturb(Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(minutes).get());
    });
    actions_->add_action(snooze);
    auto doNotDisturb = Gio::SimpleAction::create("do-not-disturb", Glib::VariantType("b"));
    doNotDisturb->signal_activate().connect([this](const Glib::VariantBase& enabled) {
        workspace_.doNotDisturb.toggleDoNotDisturb(Glib::VariantBase::cast_dynamic<Glib::Variant<bool>>(enabled).get());
    });
    actions_->add_action(doNotDisturb);
}

// Brings the whole header up to date. The parts guarded by a key cost little when nothing of
// theirs changed; the tooltips here are set each time, as they follow the language.
void KavoHeaderBarView::refresh() {
    refreshServiceBar();
    const auto quickSwitcherKey = shortcut("<Control>k");
    VornTooltip::set(quickSwitcher_, text("Quick Switcher (" + quickSwitcherKey + ")",
                                          "Hızlı Servis Geçişi (" + quickSwitcherKey + ")"));
    refreshMemoryPill();
    refreshBell();
    refreshPanelButtons();
    const auto settingsKey = shortcut("<Control>comma");
    VornTooltip::set(settings_, text("Settings (" + settingsKey + ")", "Ayarlar (" + settingsKey + ")"));
    VornTooltip::set(mainMenu_, text("Main Menu", "Ana Menü"));
}

// With no service selected the divider and the bar are hidden together, and the bar is left with
// what it last showed.
void KavoHeaderBarView::refreshServiceBar() {
    const auto service = workspace_.serviceBar.listing.selection.selectedService();
    serviceDivider_->set_visible(service.has_value());
    serviceBar_->set_visible(service.has_value());
    if (service) serviceBar_->show(*service, workspace_.serviceBar.listing.selectedRuntimeState());
}

void KavoHeaderBarView::refreshMemoryPill() {
    const auto total = static_cast<int>(workspace_.serviceBar.listing.serviceList.services.get().size());
    memoryPill_.set_visible(total > 0);
    if (total == 0) {
        // Forgetting the key makes the next service update the pill, even if its count reads the
        // same as the last one shown.
        memoryPillKey_.clear();
        return;
    }
    const int resident = workspace_.serviceBar.sleep.residentServiceCount();
    const auto language = workspace_.serviceBar.listing.settings.language.get();
    const auto counter = VornNumberFormat::of(language).fraction(resident, total);
    // The language is part of the key because the tooltip is worded in it and the number is
    // formatted for it, even when the counts stay the same.
    const auto key = counter + std::string(language.rawValue());
    if (key == memoryPillKey_) return;
    memoryPillKey_ = key;
    // A new count only redraws the counter; the dot changes colour when the first service wakes.
    const bool anyResident = resident >= 1;
    // Going from 2 to 3 awake of 5 only sets the text. Going from 1 to 0 rebuilds the label, so
    // that the new dot lacks the "resident" class.
    if (memoryCounter_ && anyResident == memoryPillShowsResident_) {
        memoryCounter_->setText(counter);
    } else {
        auto* label = row(4);
        auto* dot = Gtk::make_managed<Gtk::Box>();
        dot->set_size_request(6, 6);
        dot->set_valign(Gtk::Align::CENTER);
        dot->add_css_class("kavo-memory-dot");
        if (anyResident) dot->add_css_class("resident");
        label->append(*dot);
        // Owned by the label; the pointer is replaced together with the label, so it follows the
        // counter on screen.
        memoryCounter_ = Gtk::make_managed<KavoCountText>(counter);
        memoryCounter_->add_css_class("kavo-memory-counter");
        label->append(*memoryCounter_);
        label->append(*KavoViewKit::symbol("moon.zzz.fill", 10, "vorn-accent"));
        memoryPill_.set_child(*label);
        memoryPillShowsResident_ = anyResident;
    }
    // The second figure is the rest: 2 resident of 5 reads as 2 active and 3 sleeping.
    VornTooltip::set(memoryPill_,
                     vornCountText("{0} active in memory, {1} sleeping (0% CPU). Click to sleep inactive services.",
                                   "{0} servis aktif, {1} servis uykuda (%0 CPU). Pasifleri uyutmak için tıklayın.",
                                   {resident, total - resident}, language));
}

// Works in two stages with a key each. The first covers the button and includes the snooze's end;
// the second covers the menu, which does not show the end. A new end time therefore redraws the
// button and leaves an open menu alone.
void KavoHeaderBarView::refreshBell() {
    const bool on = workspace_.serviceBar.listing.settings.settings.get().doNotDisturb;
    // The end is asked for only while Do Not Disturb is on. It may still be missing then, when the
    // silence has no timer.
    const auto until = on ? workspace_.doNotDisturb.dndSnoozeEndTimeFormatted() : std::nullopt;
    const auto key = std::string(workspace_.serviceBar.listing.settings.language.get().rawValue()) + (on ? "+" : "-") +
                     until.value_or("");
    if (key == bellKey_) return;
    bellKey_ = key;
    VornGlassButtonStyle::apply(bell_, on);
    auto* label = row(4);
    label->append(
        *KavoViewKit::symbol(on ? "bell.slash.fill" : "bell.fill", 12, on ? "vorn-warning" : "vorn-text-primary"));
    if (until) {
        auto* time = KavoViewKit::label(*until, "kavo-header-snooze-end");
        time->add_css_class("kavo-figures");
        label->append(*time);
    }
    bell_.set_child(*label);
    const auto bellKey = shortcut("<Control><Shift>d");
    // Tested before `on`: an end time implies that it is on, so the other order would hide this
    // text.
    if (until)
        VornTooltip::set(bell_, text("Do Not Disturb until " + *until + " — click to resume, right-click for timer",
                                     *until + " saatine kadar sessiz — açmak için tıklayın, süre için sağ tıklayın"));
    else if (on)
        VornTooltip::set(bell_, text("Do Not Disturb ON (" + bellKey + ") — right-click for Focus Timer",
                                     "Rahatsız Etme AÇIK (" + bellKey + ") — zamanlayıcı için sağ tıklayın"));
    else
        VornTooltip::set(bell_, text("Do Not Disturb OFF (" + bellKey + ") — right-click for Focus Timer",
                                     "Rahatsız Etme KAPALI (" + bellKey + ") — zamanlayıcı için sağ tıklayın"));

    // Replacing the model closes an open menu: only do it when an item reads differently.
    const auto menuKey =
        std::string(workspace_.serviceBar.listing.settings.language.get().rawValue()) + (on ? "+" : "-");
    // Whatever follows may depend only on the language and on `on`, or it would go stale.
    if (menuKey == bellMenuKey_) return;
    bellMenuKey_ = menuKey;
    auto snoozes = Gio::Menu::create();
    const std::pair<int, std::pair<const char*, const char*>> choices[] = {
        {30, {"Snooze 30 Minutes", "30 Dakika Sessize Al"}},
        {60, {"Snooze 1 Hour", "1 Saat Sessize Al"}},
        {120, {"Snooze 2 Hours", "2 Saat Sessize Al"}},
        {240, {"Snooze 4 Hours", "4 Saat Sessize Al"}},
    };
    for (const auto& [minutes, title] : choices) {
        auto item = Gio::MenuItem::create(text(title.first, title.second), "");
        // The minutes travel as the action's target, so one action serves all four items. Its type
        // must stay int to match the action.
        item->set_action_and_target("header.snooze", Glib::Variant<int>::create(minutes));
        snoozes->append_item(item);
    }
    auto last = Gio::Menu::create();
    auto item = Gio::MenuItem::create(on ? text("Turn Off Do Not Disturb", "Rahatsız Etme'yi Kapat")
                                         : text("Silence Until Turned Off", "Kapatılana Kadar Sessize Al"),
                                      "");
    // The target is the state to change to, opposite to the current one: while on, the item sends
    // false and reads as turning off.
    item->set_action_and_target("header.do-not-disturb", Glib::Variant<bool>::create(!on));
    last->append_item(item);
    bellMenu_ = Gio::Menu::create();
    // Two sections, so that the menu sets the timed choices apart from the last item.
    bellMenu_->append_section(snoozes);
    bellMenu_->append_section(last);
    // A popover not yet made needs nothing here: showBellMenu() makes it from the latest
    // `bellMenu_`.
    if (bellPopover_) bellPopover_->set_menu_model(bellMenu_);
}

// The popover is made on the first secondary click and kept. The model is there by then, as the
// constructor's refresh() builds it.
void KavoHeaderBarView::showBellMenu() {
    if (!bellPopover_) {
        bellPopover_ = std::make_unique<Gtk::PopoverMenu>(bellMenu_);
        bellPopover_->set_parent(bell_);
        bellPopover_->set_has_arrow(true);
    }
    bellPopover_->popup();
}

void KavoHeaderBarView::refreshPanelButtons() {
    const auto& settings = workspace_.serviceBar.listing.settings.settings.get();
    // The panel must be open and in this mode. The mode has one value at a time, so at most one of
    // the two buttons is lit; with the panel closed, neither is.
    const bool aiShown = settings.showUnifiedFeedDrawer && settings.rightPanelMode == KavoRightPanelMode::aiChat;
    const bool feedShown = settings.showUnifiedFeedDrawer && settings.rightPanelMode == KavoRightPanelMode::feed;
    const auto key = std::string(workspace_.serviceBar.listing.settings.language.get().rawValue()) +
                     (aiShown ? "+" : "-") + (feedShown ? "+" : "-");
    // Other settings changes also lead here; returning keeps the buttons' labels and the counter
    // in place.
    if (key == panelButtonsKey_) return;
    panelButtonsKey_ = key;

    VornGlassButtonStyle::apply(ai_, aiShown);
    auto* aiLabel = row(4);
    aiLabel->append(*KavoViewKit::symbol("sparkles", 11.5, "vorn-accent"));
    aiLabel->append(*KavoViewKit::label(text("AI", "AI"), "kavo-header-ai-label"));
    ai_.set_child(*aiLabel);
    const auto aiKey = shortcut("<Control><Shift>a");
    VornTooltip::set(ai_, text("AI Chat Assistant (" + aiKey + ")", "AI Sohbet Asistanı (" + aiKey + ")"));

    VornGlassButtonStyle::apply(feed_, feedShown);
    auto* feedLabel = row(4);
    feedLabel->append(*KavoViewKit::symbol("tray.2.fill", 11.5, "vorn-text-primary"));
    feedLabel->append(*KavoViewKit::label(text("Feed", "Akış"), "kavo-header-feed-label"));
    // The old counter goes with the old label, so the pointer is renewed here. It starts empty and
    // is filled at the end of this method.
    feedCount_ = Gtk::make_managed<KavoCountText>("");
    feedCount_->add_css_class("kavo-header-feed-count");
    feedLabel->append(*feedCount_);
    feed_.set_child(*feedLabel);
    const auto feedKey = shortcut("<Control><Shift>u");
    VornTooltip::set(feed_,
                     text("Unified Notification Feed (" + feedKey + ")", "Birleşik Bildirim Akışı (" + feedKey + ")"));
    refreshFeedCount();
}

// Needs the counter made by refreshPanelButtons(). A change of language comes through that method,
// which rebuilds the label and ends here, so the number is written for the new language too.
void KavoHeaderBarView::refreshFeedCount() {
    KavoViewKit::showCount(*feedCount_, workspace_.feed.state.unreadCount(), 99,
                           workspace_.serviceBar.listing.settings.language.get());
}

}  // namespace vorn
