/*
 * Lays out three settings cards: when idle services sleep, how the window and tray behave, and the
 * service list backup. The constructor subscribes to two published values and then calls
 * rebuild(); build() makes the cards from scratch. User edits leave through settings_.actions,
 * while closures handed to bind() read settings() and put the current value back into the pickers.
 * windowCard() stores launchRow_ and noTrayHostNote_, which lets the two signal handlers update
 * those widgets without redrawing the tab.
 */
#include "app/Views/KavoSettingsGeneralTab.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "app/Views/KavoFormKit.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// Must stay in ascending order, because sleepChoices() finds the place of an extra value with
// upper_bound. 0 stands for no auto-sleep and is titled "Off".
constexpr std::array<std::int64_t, 6> sleepMinutes{0, 5, 10, 15, 30, 60};
// The position is the picker's index, so the order must match the titles in windowCard(): 0 is
// "Ask", 1 "Hide to Tray", 2 "Quit App".
constexpr std::array<KavoWindowCloseBehavior, 3> closeBehaviors{
    KavoWindowCloseBehavior::ask, KavoWindowCloseBehavior::hideToMenuBar, KavoWindowCloseBehavior::quit};

// The auto-sleep choices, with a value set by hand that is none of them among them in its place: the picker shows
// what is set ("42 min"), as `vornkavo status` does.
std::vector<std::int64_t> sleepChoices(std::int64_t set) {
    // Works on a copy, which leaves the constant list as it is. With 42 set, the result is 0, 5,
    // 10, 15, 30, 42, 60; with 30 set, it is the six standard values unchanged.
    std::vector<std::int64_t> choices(sleepMinutes.begin(), sleepMinutes.end());
    if (std::find(choices.begin(), choices.end(), set) == choices.end())
        choices.insert(std::upper_bound(choices.begin(), choices.end(), set), set);
    return choices;
}

// Gives the position in the list, or -1 when the value is absent, the same index the pickers are
// created with before a choice is shown.
template <typename Values, typename Value>
int indexOf(const Values& values, const Value& value) {
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

// A text, a gap and a control, on one row.
Gtk::Widget* labelledRow(const std::string& title, Gtk::Widget& control) {
    // The row is managed, so the container it is appended to takes over its lifetime; the caller
    // must append it. The expanding label takes the spare width and pushes the control to the far
    // end.
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    auto* label = KavoFormKit::text(title, "kavo-settings-row-title");
    label->set_hexpand(true);
    row->append(*label);
    row->append(control);
    return row;
}

}  // namespace

// `backup` and `trayHostAvailable` are kept as references and must outlive the tab. Both handlers
// ignore the signal's argument and read the published value again. rebuild() is called here
// because a virtual build() call made from the base constructor would not reach this class.
KavoSettingsGeneralTab::KavoSettingsGeneralTab(const KavoSettingsEditing& settings, KavoServiceListBackup& backup,
                                               const Published<bool>& trayHostAvailable)
    : KavoSettingsTabView(settings), backup_(backup), trayHostAvailable_(trayHostAvailable) {
    connections_.push_back(
        settings_.state.launchAtLogin.signalChanged().connect([this](bool) { showLaunchAtLogin(); }));
    connections_.push_back(trayHostAvailable_.signalChanged().connect([this](bool) { showTrayHost(); }));
    rebuild();
}

void KavoSettingsGeneralTab::build() {
    append(*hibernationCard());
    append(*windowCard());
    append(*backupCard());
}

Gtk::Widget* KavoSettingsGeneralTab::hibernationCard() {
    auto* box = card(12);
    box->append(*KavoFormKit::heading(
        "moon.zzz.fill", text("Smart Hibernation (Anti-Lag Engine)", "Akıllı Uyutma (Kasma Önleyici Motor)"),
        "vorn-accent"));
    // Starts without titles or a choice; the bound closure below supplies both. An index has
    // meaning only for the list on display, so the handler makes that list again from the value
    // still set. With 42 set, index 5 is 42 and index 6 is 60; with 30 set, index 5 is already 60.
    // `minutes` is worked out before the update changes the setting the list depends on.
    auto* picker = KavoFormKit::menuPicker({}, -1, 110, [this](int index) {
        const auto choices = sleepChoices(settings().autoHibernateMinutes);
        settings_.actions.updateSettings([minutes = choices.at(static_cast<std::size_t>(index))](KavoSettings& s) {
            s.autoHibernateMinutes = minutes;
        });
    });
    // Titles and index come from the same `set`, which sleepChoices() guarantees to be in the
    // list, so indexOf() finds it. After a standard value replaces 42, the next run leaves 42 out
    // of the titles.
    bind([this, picker] {
        const auto set = settings().autoHibernateMinutes;
        const auto choices = sleepChoices(set);
        std::vector<std::string> titles;
        for (const auto minutes : choices)
            titles.push_back(minutes == 0
                                 ? text("Off", "Kapalı")
                                 : vornCountText("{0} min", "{0} dk", {minutes}, settings_.state.language.get()));
        KavoFormKit::showChoice(*picker, titles, indexOf(choices, set));
    });
    VornTooltip::set(*picker, text("Auto-sleep inactive services after:", "Pasif servisleri şu süre sonra uyut:"));
    box->append(
        *labelledRow(text("Auto-sleep inactive services after:", "Pasif servisleri şu süre sonra uyut:"), *picker));
    box->append(*settingSwitch(text("Lazy startup (only boot active & pinned Keep-Awake services on launch)",
                                    "Tembel açılış (açılışta yalnızca aktif ve sabitli servisleri yükle)"),
                               &KavoSettings::lazyLoadOnLaunch));
    return box;
}

Gtk::Widget* KavoSettingsGeneralTab::windowCard() {
    auto* box = card(12);
    box->append(
        *KavoFormKit::heading("macwindow", text("Window & Tray", "Pencere & Sistem Tepsisi"), "vorn-text-primary"));
    // The titles carry no values of their own: the handler takes the chosen index straight into
    // closeBehaviors. A choice added or moved here needs the same change there.
    auto* picker = KavoFormKit::menuPicker(
        {text("Ask", "Sor"), text("Hide to Tray", "Sistem Tepsisine Gizle"), text("Quit App", "Uygulamadan Çık")}, -1,
        190, [this](int index) {
            settings_.actions.updateSettings(
                [behavior = closeBehaviors[index]](KavoSettings& s) { s.closeBehavior = behavior; });
        });
    // Here the titles are fixed, so just the selection is shown again.
    bind([this, picker] { KavoFormKit::showChoice(*picker, indexOf(closeBehaviors, settings().closeBehavior)); });
    VornTooltip::set(*picker, text("When closing main window:", "Ana pencere kapatıldığında:"));
    box->append(*labelledRow(text("When closing main window:", "Ana pencere kapatıldığında:"), *picker));
    box->append(
        *settingSwitch(text("Show tray icon & unread badge", "Sistem tepsisi ikonu ve okunmamış sayacını göster"),
                       &KavoSettings::showMenuBarIcon));
    noTrayHostNote_ = KavoFormKit::text(
        text("This desktop runs no tray host, so the tray icon cannot show. \"Hide to Tray\" minimises the window "
             "instead, and the taskbar entry stays.",
             "Bu masaüstünde sistem tepsisi sunucusu çalışmıyor, bu yüzden tepsi ikonu gösterilemiyor. \"Sistem "
             "Tepsisine Gizle\" bunun yerine pencereyi simge durumuna küçültür ve görev çubuğu girişi kalır."),
        "kavo-settings-tray-note");
    // The note is part of the card whether or not a tray host runs; showTrayHost() switches its
    // visibility.
    box->append(*noTrayHostNote_);
    // Sets the first visibility, since the signal connected in the constructor reports later
    // changes. It must come after noTrayHostNote_ is assigned, or a first build would leave the
    // note visible.
    showTrayHost();
    box->append(
        *settingSwitch(text("Hide taskbar entry (tray only)", "Görev çubuğu girişini gizle (yalnızca sistem tepsisi)"),
                       &KavoSettings::hideDockIcon));
    // The key's label is made once from the accelerator and put into both translations, so they
    // name the same keys.
    const auto summonKey = shortcut("<Control><Shift><Alt>o");
    box->append(
        *settingSwitch(text("Global Summon Shortcut (" + summonKey + " toggles VornKavo from any app)",
                            "Global Kısayol (" + summonKey + " ile herhangi bir uygulamadan VornKavo'yu aç/gizle)"),
                       &KavoSettings::globalHotkeyEnabled));
    // After a failed switch the row goes back to what the autostart folder holds.
    launchRow_ = KavoFormKit::switchRow(
        text("Launch VornKavo automatically at login", "Oturum açılışında VornKavo'yu otomatik başlat"),
        settings_.state.launchAtLogin.get(), [this](bool on) {
            // The row is then set from the published state, not from `on`. If the request leaves
            // that state as it was, there may be no change to signal, so the handler calls
            // showLaunchAtLogin() itself.
            settings_.actions.setLaunchAtLogin(on);
            showLaunchAtLogin();
        });
    box->append(*launchRow_);
    return box;
}

// The null check covers a call before windowCard() has made the row.
void KavoSettingsGeneralTab::showLaunchAtLogin() {
    if (launchRow_) KavoFormKit::showSwitch(*launchRow_, settings_.state.launchAtLogin.get());
}

// Visible exactly while the published value is false. Like the login row, the note does not exist
// until windowCard() has run.
void KavoSettingsGeneralTab::showTrayHost() {
    if (noTrayHostNote_) noTrayHostNote_->set_visible(!trayHostAvailable_.get());
}

// Holds no backup logic: both buttons hand over to backup_, which presents the panel for the file.
Gtk::Widget* KavoSettingsGeneralTab::backupCard() {
    auto* box = card(10);
    box->append(*KavoFormKit::heading("externaldrive.badge.timemachine",
                                      text("Portable Service Backup (JSON)", "Taşınabilir Servis Yedeği (JSON)"),
                                      "vorn-text-primary"));
    box->append(*KavoFormKit::text(
        text("Export or import your service list, colors, groups, and hibernation preferences safely (cookies and "
             "login tokens are never exported).",
             "Servis listenizi, renklerini, gruplarını ve uyutma ayarlarını güvenle yedekleyin veya başka bir "
             "bilgisayara aktarın (çerez ve oturum anahtarları dışa aktarılmaz)."),
        "kavo-settings-backup-explanation"));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->append(*KavoFormKit::glassButton("square.and.arrow.up", text("Export JSON…", "JSON Dışa Aktar…"),
                                          [this] { backup_.presentExportPanel(); }));
    row->append(*KavoFormKit::glassButton("square.and.arrow.down", text("Import JSON…", "JSON İçe Aktar…"),
                                          [this] { backup_.presentImportPanel(); }));
    box->append(*row);
    return box;
}

}  // namespace vorn
