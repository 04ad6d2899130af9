/*
 * Builds the card for notifications, focus snooze and dock badges, and a second card with the
 * privacy statement, the lock button and the feed's clear button. Plain settings use
 * settingSwitch() and settingNumber(), while Do Not Disturb and its snooze go through
 * workspace_.doNotDisturb. Closures handed to bind() keep the switch, the snooze's end time and
 * the sample dock tile in step with the state, and a change of the snooze's end calls refresh().
 * The sample tile is drawn anew each time its closure runs, because the number of badges depends
 * on a setting.
 */
#include "app/Views/KavoSettingsPrivacyTab.hpp"

#include <gtkmm/overlay.h>

#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// A snooze length with its short label in both languages.
struct SnoozeChoice {
    int minutes;
    const char* english;
    const char* turkish;
};
// The minutes are what a click sends, and the labels are written by hand, so the two must be kept
// in agreement: 120 goes with "2h" and "2 sa".
constexpr SnoozeChoice snoozeChoices[] = {{30, "30m", "30 dk"}, {60, "1h", "1 sa"}, {120, "2h", "2 sa"}};

// How one sample badge looks and where it sits. Positive `dx` moves it towards the end side and
// positive `dy` downwards, both in pixels from the centre.
struct PreviewBadge {
    int count;
    double size;
    const char* fillClass;  // the sample service's colour, or the plain badge's
    int dx;
    int dy;
};

// A digit of the language on a filled circle with a white rim, placed by its offset from the tile's centre.
Gtk::Widget* badge(const PreviewBadge& look, VornLanguage language) {
    auto* label = Gtk::make_managed<Gtk::Label>(VornNumberFormat::of(language).integer(look.count));
    // The size is cut to whole pixels, and the same value serves as width and height so that the
    // badge can be round.
    const auto size = static_cast<int>(look.size);
    label->set_size_request(size, size);
    label->set_halign(Gtk::Align::CENTER);
    label->set_valign(Gtk::Align::CENTER);
    // A centred widget moves by half of a margin on one side, hence the doubling: `dx` 17 gives a
    // start margin of 34 and a shift of 17 towards the end. The sign picks the side, so margins
    // are never negative; `dy` -17 gives a bottom margin of 34 and a shift of 17 upwards. Start
    // and end follow the text direction.
    label->set_margin_start(look.dx > 0 ? 2 * look.dx : 0);
    label->set_margin_end(look.dx < 0 ? -2 * look.dx : 0);
    label->set_margin_top(look.dy > 0 ? 2 * look.dy : 0);
    label->set_margin_bottom(look.dy < 0 ? -2 * look.dy : 0);
    label->add_css_class("kavo-preview-badge");
    label->add_css_class(look.fillClass);
    return label;
}

}  // namespace

// `dismissSheet` may be empty; the lock button checks it before the call. The snooze's end is not
// part of the settings, so the tab subscribes to it separately.
KavoSettingsPrivacyTab::KavoSettingsPrivacyTab(const Needs& workspace, std::function<void()> dismissSheet)
    : KavoSettingsTabView(workspace.settings), workspace_(workspace), dismissSheet_(std::move(dismissSheet)) {
    connections_.push_back(
        workspace_.doNotDisturb.dndSnoozeUntil().signalChanged().connect([this](const auto&) { refresh(); }));
    rebuild();
}

void KavoSettingsPrivacyTab::build() {
    append(*notificationsCard());
    append(*privacyCard());
}

Gtk::Widget* KavoSettingsPrivacyTab::notificationsCard() {
    auto* box = card(12);
    box->append(*KavoFormKit::heading("bell.badge.fill", text("Notifications & Focus", "Bildirimler & Odak"),
                                      "vorn-text-primary"));
    // Not a settingSwitch(), because the change has to go through toggleDoNotDisturb() instead of
    // being written into the settings directly.
    auto* dnd = KavoFormKit::switchRow(
        text("Do Not Disturb (silence all native alerts)", "Rahatsız Etme (tüm bildirimleri sessize al)"),
        settings().doNotDisturb, [this](bool on) { workspace_.doNotDisturb.toggleDoNotDisturb(on); });
    // A snooze chip or another part of the program can change Do Not Disturb too, so the switch is
    // set from the settings again here.
    bind([this, dnd] { KavoFormKit::showSwitch(*dnd, settings().doNotDisturb); });
    box->append(*dnd);
    box->append(*snoozeRow());
    box->append(*settingSwitch(text("Color-coded per-service dock badges (e.g. green 1, blue 2)",
                                    "Dock üzerinde servis rengine göre ayrı rozetler (ör. yeşil 1, mavi 2)"),
                               &KavoSettings::coloredDockBadges));
    box->append(*dockPreviewRow());
    box->append(*settingSwitch(text("Bounce dock icon gently when a new message arrives in background",
                                    "Arka planda yeni mesaj geldiğinde dock ikonunu hafifçe zıplat"),
                               &KavoSettings::bounceDockOnMessage));
    box->append(*settingSwitch(text("Hide message previews in notifications & unified feed",
                                    "Bildirimlerde ve akışta mesaj önizlemesini gizle"),
                               &KavoSettings::hideNotificationPreviews));
    box->append(*settingSwitch(text("Blur chats automatically when window loses focus",
                                    "Pencere arka plana geçtiğinde sohbetleri bulanıklaştır"),
                               &KavoSettings::blurWhenInactive));
    box->append(*settingNumber(text("Keep at most this many feed items:", "Akışta en fazla tutulacak öğe sayısı:"),
                               &KavoSettings::maxFeedItems, 20, 1000, 10));
    return box;
}

// Puts a chip for each snooze length before a label that tells when the snooze ends.
Gtk::Widget* KavoSettingsPrivacyTab::snoozeRow() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->append(*KavoViewKit::label(text("Focus Snooze:", "Odak Süresi:"), "kavo-preview-snooze-caption"));
    for (const auto& choice : snoozeChoices) {
        auto* chip = Gtk::make_managed<Gtk::Button>(text(choice.english, choice.turkish));
        chip->add_css_class("kavo-snooze-chip");
        // `minutes` is copied into the closure, which runs long after the loop has ended.
        chip->signal_clicked().connect(
            [this, minutes = choice.minutes] { workspace_.doNotDisturb.snoozeDoNotDisturb(minutes); });
        row->append(*chip);
    }
    auto* until = KavoViewKit::label("", "kavo-preview-snooze-until");
    row->append(*until);
    // The end time is shown just when there is one and Do Not Disturb is on, so a leftover end
    // time does not appear after the switch is turned off. `shown` also guards the dereference of
    // `end`: without a time the label is hidden and its text left alone. An end of "14:30" reads
    // "Until 14:30".
    bind([this, until] {
        const auto end = workspace_.doNotDisturb.dndSnoozeEndTimeFormatted();
        const bool shown = end && settings().doNotDisturb;
        until->set_visible(shown);
        if (shown) until->set_text(vornText("Until " + *end, *end + "'e kadar", settings_.state.language.get()));
    });
    return row;
}

Gtk::Widget* KavoSettingsPrivacyTab::dockPreviewRow() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    row->add_css_class("kavo-preview-row");
    row->add_css_class("kavo-preview-row");
    // The holder keeps the tile's place at the start of the row; a new tile appended to the row
    // itself would land after the words.
    auto* tileHolder = Gtk::make_managed<Gtk::Box>();
    row->append(*tileHolder);
    bind([this, tileHolder] {
        // The first run finds no child and just adds a tile; later runs take the old one out
        // first, so the holder has one tile at a time.
        if (auto* old = tileHolder->get_first_child()) tileHolder->remove(*old);
        tileHolder->append(*previewTile());
    });
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 3);
    words->set_hexpand(true);
    words->append(*KavoFormKit::text(
        text("Each service displays its own color on the dock icon — customize per-account colors in Service "
             "Settings.",
             "Her servis dock ikonunda kendi rengiyle sayı gösterir — çoklu hesaplarda Servis Ayarları'ndan özel "
             "renk seçebilirsiniz."),
        "kavo-preview-explanation"));
    auto* preview = KavoFormKit::glassButton("app.badge.fill", text("Preview on Dock (4s)", "Dock'ta 4 sn Önizle"),
                                             [this] { workspace_.badgePreview.previewColoredDockBadgesTemporarily(); });
    preview->add_css_class("kavo-preview-dock-button");
    preview->set_halign(Gtk::Align::START);
    words->append(*preview);
    row->append(*words);
    return row;
}

// Draws the sample dock icon with its badges from the current settings and language. It returns a
// new widget on each call, for dockPreviewRow() to put into its holder.
Gtk::Widget* KavoSettingsPrivacyTab::previewTile() {
    auto* tile = Gtk::make_managed<Gtk::Overlay>();
    tile->set_margin(4);
    auto* square = Gtk::make_managed<Gtk::Box>();
    // The badge offsets depend on this side: a coloured badge of 14 with a margin of 34 takes up
    // 48, so it sits flush in its corner. A different side needs other offsets.
    square->set_size_request(48, 48);
    square->add_css_class("kavo-preview-square");
    auto* mark = Gtk::make_managed<VornBrandMark>(26, VornBrandMarkStyle::app(VornAppIdentity::vornKavo));
    mark->set_halign(Gtk::Align::CENTER);
    mark->set_valign(Gtk::Align::CENTER);
    // A horizontal box gives a child just its natural width unless it expands, so centring would
    // have no effect without this.
    mark->set_hexpand(true);
    square->append(*mark);
    tile->set_child(*square);
    // The single plain badge is the sum of the three coloured ones.
    const std::vector<PreviewBadge> badges =
        settings().coloredDockBadges ? std::vector<PreviewBadge>{{2, 14, "kavo-preview-badge-green", 17, -17},
                                                                 {1, 14, "kavo-preview-badge-blue", 17, 17},
                                                                 {3, 14, "kavo-preview-badge-violet", -17, -17}}
                                     : std::vector<PreviewBadge>{{6, 15, "kavo-preview-badge-plain", 17, -17}};
    // Overlays lie above the square and do not change its layout. The counts 2, 1 and 3 add up to
    // the plain badge's 6, and badge() writes them with the language's digits.
    for (const auto& look : badges) tile->add_overlay(*badge(look, settings_.state.language.get()));
    return tile;
}

// Combines a fixed statement with two actions that take effect at once, locking and clearing the
// feed.
Gtk::Widget* KavoSettingsPrivacyTab::privacyCard() {
    auto* box = card(10);
    box->append(*KavoFormKit::heading(
        "lock.shield.fill", text("On-Device Privacy Architecture", "Cihaz İçi Gizlilik Mimarisi"), "vorn-success"));
    box->append(*KavoFormKit::text(
        text("VornKavo connects directly to each service via WebKitGTK with zero intermediary bridge servers. Every "
             "account uses an isolated website data store on your computer.",
             "VornKavo hiçbir aracı köprü sunucusu olmadan WebKitGTK üzerinden doğrudan her servise bağlanır. Her "
             "hesap bilgisayarınızda izole bir web sitesi veri deposunda saklanır."),
        "kavo-privacy-statement"));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    const auto lockKey = shortcut("<Control><Shift>l");
    row->append(*KavoFormKit::glassButton(
        "lock.fill", text("Lock Now (" + lockKey + ")", "Şimdi Kilitle (" + lockKey + ")"), [this] {
            // The sheet goes first, so the lock screen is what remains.
            auto& panelActions = workspace_.panels.actions;
            // Closing the sheet can destroy this tab, so the panel actions are fetched beforehand
            // and nothing is read through `this` afterwards.
            if (dismissSheet_) dismissSheet_();
            panelActions.lockPrivacy();
        }));
    row->append(*KavoFormKit::glassButton("trash", text("Clear Feed History", "Akış Geçmişini Temizle"), [this] {
        // The handler asks for no confirmation; the toast that follows tells the user the feed was
        // cleared.
        workspace_.feed.editing.clear();
        workspace_.toasts.showToast(toastWords("Unified feed cleared", "Birleşik bildirim akışı temizlendi"),
                                    "trash.fill");
    }));
    box->append(*row);
    return box;
}

}  // namespace vorn
