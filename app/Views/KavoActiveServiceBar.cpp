/*
 * Draws the active service as navigation buttons, a chip with logo and name, a split button and a
 * tools menu, and passes clicks on to workspace_. show is the way in: it compares a snapshot of
 * everything drawn with the last one and, if they differ, refreshes the buttons, the chip and the
 * menu. The logo and the menu have keys of their own, so they are rebuilt only when their own
 * content changes. Menu items carry no service; they name actions whose handlers read the latest
 * snapshot, shown_, when they are activated.
 */
#include "app/Views/KavoActiveServiceBar.hpp"

#include <giomm/themedicon.h>

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// A square icon button on a rounded surface; the symbol's colour tells whether it can be used.
void setUpIconButton(Gtk::Button& button) {
    VornPlainButtonStyle::apply(button);
    button.set_size_request(26, 26);
    button.set_valign(Gtk::Align::CENTER);
    button.add_css_class("kavo-service-bar-button");
}

// The style sheet greys the symbol of a button that cannot be used.
void showIcon(Gtk::Button& button, const std::string& symbolName, bool enabled, bool accented,
              const std::string& help) {
    button.set_child(*KavoViewKit::symbol(symbolName, 12, accented ? "vorn-accent" : "vorn-text-primary"));
    button.set_sensitive(enabled);
    VornTooltip::set(button, help);
}

// The "bar." prefix has to match the group name inserted in the constructor, and the action one of
// the names added in installActions: "find" becomes "bar.find". GTK greys out an item whose action
// it cannot find.
Glib::RefPtr<Gio::MenuItem> menuItem(const std::string& label, const std::string& symbolName,
                                     const std::string& action) {
    auto item = Gio::MenuItem::create(label, "bar." + action);
    item->set_icon(Gio::ThemedIcon::create(vornSymbolIconName(symbolName)));
    return item;
}

}  // namespace

KavoActiveServiceBar::KavoActiveServiceBar(const KavoServiceMenuNeeds& workspace)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 5), workspace_(workspace) {
    set_valign(Gtk::Align::CENTER);
    installActions();
    insert_action_group("bar", actions_);

    for (auto* button : {&back_, &forward_, &reload_, &split_}) setUpIconButton(*button);
    back_.signal_clicked().connect([this] { workspace_.page.goBackActive(); });
    forward_.signal_clicked().connect([this] { workspace_.page.goForwardActive(); });
    // False asks for the ordinary reload; the menu's hard-reload action makes the same call with
    // true.
    reload_.signal_clicked().connect([this] { workspace_.page.reloadActive(false); });
    split_.signal_clicked().connect([this] { workspace_.split.actions.toggleSplitView(); });
    navigation_.append(back_);
    navigation_.append(forward_);
    navigation_.append(reload_);
    append(navigation_);

    name_.set_single_line_mode(true);
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    name_.set_xalign(0);
    name_.add_css_class("kavo-service-bar-name");
    chip_.set_valign(Gtk::Align::CENTER);
    // The chip stays at least 68 wide for a short name; -1 leaves its height to its content.
    chip_.set_size_request(68, -1);
    // The name's ellipsis starts once the chip reaches 150 points; however narrow the window and however wide the
    // header's other controls (Persian's and Arabic's are wider), the name's first letters stay before it.
    name_.set_max_width_chars(14);
    name_.set_width_chars(4);
    chip_.add_css_class("kavo-service-bar-chip");
    chip_.append(name_);
    append(chip_);
    append(split_);

    tools_.set_child(*KavoViewKit::symbol("ellipsis.circle", 12.5, "vorn-text-primary"));
    tools_.set_has_frame(false);
    tools_.set_always_show_arrow(false);
    tools_.set_size_request(26, 26);
    tools_.set_valign(Gtk::Align::CENTER);
    tools_.add_css_class("kavo-service-bar-tools");
    // The menu's popover is made when it first opens: most sessions never open it, and until then a
    // change of service only builds the model.
    tools_.set_create_popup_func([this] {
        // Once the button has a model, later openings leave it alone, and showToolsMenu hands over
        // each new model itself.
        if (!tools_.get_menu_model()) tools_.set_menu_model(toolsMenu_);
    });
    append(tools_);
}

// The language is read at each call, so these texts are right only for the moment they are made.
// The language is part of the snapshot in show for that reason: a call after a change of language
// sets them again.
std::string KavoActiveServiceBar::text(const std::string& english, const std::string& turkish) const {
    return vornText(english, turkish, workspace_.listing.settings.language.get());
}

std::string KavoActiveServiceBar::shortcut(const char* accelerator) const { return VornShortcutLabel::of(accelerator); }

// The handlers look at shown_ when they run, not when they are installed, so they act on the
// service last shown. Those that need a service do nothing before the first show; the others go
// straight to the active page.
void KavoActiveServiceBar::installActions() {
    actions_->add_action("find", [this] {
        if (workspace_.page.showFindBar().get())
            workspace_.page.closeFindBar();
        else
            workspace_.page.openFindBar();
    });
    actions_->add_action("mute", [this] {
        if (shown_) workspace_.actions.toggleMute(shown_->service.id);
    });
    // One action serves both directions, chosen by the same resident flag that chose the item's
    // title, so the item does what it says.
    actions_->add_action("sleep-or-wake", [this] {
        if (!shown_) return;
        if (shown_->resident)
            workspace_.sleep.sleepService(shown_->service.id);
        else
            workspace_.sleep.wakeService(shown_->service);
    });
    actions_->add_action("hard-reload", [this] { workspace_.page.reloadActive(true); });
    actions_->add_action("copy-link", [this] { workspace_.page.copyActiveURL(); });
    actions_->add_action("open-in-browser", [this] { workspace_.page.openActiveInExternalBrowser(); });
    actions_->add_action("service-settings", [this] {
        if (shown_) workspace_.sheets.editService(shown_->service);
    });
}

void KavoActiveServiceBar::show(const KavoServiceInstance& service, const KavoServiceRuntimeState& state) {
    // Everything the bar draws has to be in this snapshot. A value that is drawn but left out
    // would not be redrawn when it alone changes, because the comparison below would return early.
    Shown shown{service,
                state.canGoBack,
                state.canGoForward,
                state.isLoading,
                state.isResidentInMemory(),
                workspace_.listing.serviceList.services.get().size() >= 2,
                workspace_.split.state.secondaryService().has_value(),
                std::string(workspace_.listing.settings.language.get().rawValue())};
    // Pages report often; new icons and tooltips would cost a layout and a pointer query each.
    if (shown == shown_) return;
    // Stored before the drawing starts, since the code below reads the split and resident values
    // from shown_; the local shown has been moved from and must not be used after this.
    shown_ = std::move(shown);
    const auto backKey = shortcut("<Control>bracketleft");
    const auto forwardKey = shortcut("<Control>bracketright");
    const auto reloadKey = shortcut("<Control>r");
    showIcon(back_, "chevron.left", state.canGoBack, false, text("Back (" + backKey + ")", "Geri (" + backKey + ")"));
    showIcon(forward_, "chevron.right", state.canGoForward, false,
             text("Forward (" + forwardKey + ")", "İleri (" + forwardKey + ")"));
    // Reload stays enabled during loading; only its icon changes.
    showIcon(reload_, state.isLoading ? "arrow.triangle.2.circlepath.circle.fill" : "arrow.clockwise", true, false,
             text("Reload (" + reloadKey + ")", "Yenile (" + reloadKey + ")"));

    // The split button depends on the number of services in the list: it is hidden with one and
    // appears with two.
    split_.set_visible(shown_->splitVisible);
    const bool splitOpen = shown_->splitOpen;
    const auto splitKey = shortcut("<Control><Shift>backslash");
    showIcon(split_, "rectangle.split.2x1", true, splitOpen,
             splitOpen ? text("Close Split View (" + splitKey + ")", "Yan Yana Görünümü Kapat (" + splitKey + ")")
                       : text("Open Side-by-Side Split View (" + splitKey + ")",
                              "Yan Yana İkili Görünüm (" + splitKey + ")"));
    VornTooltip::set(tools_, text("Service Tools", "Servis Araçları"));
    showChip(service);
    showToolsMenu(service, shown_->resident);
}

void KavoActiveServiceBar::showChip(const KavoServiceInstance& service) {
    // The key joins what the logo is made from. The line breaks keep neighbouring fields apart, so
    // that "ab" with "c" does not give the same key as "a" with "bc".
    const std::string logoKey = service.templateID + "\n" + service.urlString + "\n" +
                                std::to_string(service.accentHex) + "\n" + service.symbolName;
    if (logoKey != logoKey_) {
        if (logo_) chip_.remove(*logo_);
        logo_ = Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString, service.accentHex,
                                                       service.symbolName, 16, false);
        // The logo goes in front because the name is already in the chip; the marks are appended
        // and so follow the name.
        chip_.prepend(*logo_);
        logoKey_ = logoKey;
    }
    name_.set_text(service.name);
    for (auto* mark : {keepAwakeMark_, mutedMark_})
        if (mark) chip_.remove(*mark);
    // The marks are made afresh each time, and the pointers are cleared so that a mark not made
    // again below is not removed a second time on the next call.
    keepAwakeMark_ = mutedMark_ = nullptr;
    if (service.keepAwake) {
        keepAwakeMark_ = KavoViewKit::symbol("bolt.fill", 9, "vorn-warning");
        VornTooltip::set(*keepAwakeMark_, text("Pinned Keep-Awake", "Asla Uyutma Sabitli"));
        chip_.append(*keepAwakeMark_);
    }
    if (service.isMuted) {
        mutedMark_ = KavoViewKit::symbol("speaker.slash.fill", 9, "vorn-warning");
        chip_.append(*mutedMark_);
    }
}

void KavoActiveServiceBar::showToolsMenu(const KavoServiceInstance& service, bool resident) {
    const auto mute = service.isMuted
                          ? std::pair(text("Unmute Service Audio", "Servis Sesini Aç"), "speaker.wave.2.fill")
                          : std::pair(text("Mute Service Audio", "Servis Sesini Kapat"), "speaker.slash.fill");
    // Titles name what a click will do, not the present state: a resident service called Mail
    // gives "Put Mail to Sleep (0% CPU)", and one that is not resident gives "Wake Mail".
    const auto sleepOrWake =
        resident
            ? std::pair(text("Put " + service.name + " to Sleep (0% CPU)", service.name + " Servisini Uyut (%0 CPU)"),
                        "moon.zzz")
            : std::pair(text("Wake " + service.name, service.name + " Servisini Uyandır"), "bolt.circle.fill");
    const auto findKey = shortcut("<Control>f");
    const auto find = text("Find in Page (" + findKey + ")", "Sayfada Ara (" + findKey + ")");
    // Replacing the model closes an open menu: only do it when an item reads differently.
    const std::string key = find + "\n" + mute.first + "\n" + sleepOrWake.first;
    // The key holds the texts that can vary with the service; the remaining items depend on the
    // language alone. Testing toolsMenu_ as well makes sure that the first call builds a menu.
    if (key == toolsMenuKey_ && toolsMenu_) return;
    toolsMenuKey_ = key;

    auto page = Gio::Menu::create();
    page->append_item(menuItem(find, "doc.text.magnifyingglass", "find"));
    page->append_item(menuItem(mute.first, mute.second, "mute"));
    page->append_item(menuItem(sleepOrWake.first, sleepOrWake.second, "sleep-or-wake"));
    auto reloads = Gio::Menu::create();
    const auto hardReloadKey = shortcut("<Control><Shift>r");
    const auto copyLinkKey = shortcut("<Control><Shift>c");
    reloads->append_item(
        menuItem(text("Hard Reload (" + hardReloadKey + ")", "Önbelleksiz Yenile (" + hardReloadKey + ")"),
                 "arrow.triangle.2.circlepath", "hard-reload"));
    reloads->append_item(
        menuItem(text("Copy Active Link (" + copyLinkKey + ")", "Aktif Bağlantıyı Kopyala (" + copyLinkKey + ")"),
                 "link", "copy-link"));
    reloads->append_item(
        menuItem(text("Open in Browser", "Tarayıcıda Aç"), "arrow.up.forward.square", "open-in-browser"));
    auto settings = Gio::Menu::create();
    settings->append_item(
        menuItem(text("Service Settings…", "Servis Ayarları…"), "slider.horizontal.3", "service-settings"));
    // A new model is built each time instead of changing the old one, and its three sections are
    // set apart from one another in the menu.
    toolsMenu_ = Gio::Menu::create();
    toolsMenu_->append_section(page);
    toolsMenu_->append_section(reloads);
    toolsMenu_->append_section(settings);
    // Before the first opening the button has no model, and the popup function will pick up the
    // newest toolsMenu_. After that the button still holds the previous model and has to be given
    // this one.
    if (tools_.get_menu_model()) tools_.set_menu_model(toolsMenu_);
}

}  // namespace vorn
