/*
 * Turns one memory summary into a finished card, all of it in the constructor: the header first,
 * then two gauges, then the pills made from figures(). The choice of texts and colours sits in
 * functions that need no widget, and the header's icon, its state capsule and the virtual gauge's
 * bar share the look that statusLook() picks. Nothing here updates the widgets later, so a changed
 * summary needs a new card. After construction what remains is the buttons' clicks, which go to
 * Brevik over the command bus; offload and thaw report back through the feedback callback.
 */
#include "kit/Design/VornVirtualMemoryGaugeCard.hpp"

#include <cmath>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornAdaptiveGrid.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornCapsuleBar.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSuiteQuickActions.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornSuiteAppPresence.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {
namespace {

// The memory's state as a colour and as the style sheet's class of that colour.
struct StatusLook {
    // Both fields stand for one tint: the drawn bar needs the colour value, styled widgets need
    // the class, so a new state must set both to match.
    VornColor colour;
    // Not owned: it points at a string literal, which lives as long as the program, so copies of
    // the struct can share it.
    const char* colourClass;
};

// The first match wins, so the order of the checks is their priority. Critical pressure shows
// danger even while Brevik expands memory, and an active expansion with no swap in use is violet,
// not success.
StatusLook statusLook(const VornVirtualMemorySummary& summary) {
    if (summary.pressureLevel == "critical") return {VornGlassTokens::danger, "vorn-danger"};
    if (summary.isBrevikVirtualExpansionActive()) return {VornGlassTokens::accentViolet, "vorn-accent-violet"};
    if (summary.swapUsedBytes < 1) return {VornGlassTokens::success, "vorn-success"};
    return {VornGlassTokens::accentCyan, "vorn-accent-cyan"};
}

std::string size(std::int64_t bytes, VornLanguage language) { return VornByteFormatter::format(bytes, language); }
// Expects a share out of 100, as the summary's percent methods give it. The bars want 0 to 1,
// which is why the constructor divides by 100 for them and not for the texts.
std::string percent(double share, VornLanguage language) { return VornNumberFormat::of(language).percent(share); }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator is written only once the result holds something, so "a" and "b" give "a, b"
    // with no leading comma.
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The label is managed, so the container it is appended to takes over its lifetime.
Gtk::Label* textLabel(const std::string& text, const char* styleClass, bool mono) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_single_line_mode(true);
    label->add_css_class(styleClass);
    if (mono) label->add_css_class("vorn-monospace");
    return label;
}

// The fraction is the filled part of the bar, 0.18 for 18%, while the value is ready-made text.
// The two are not compared here, so a caller must derive both from the same summary.
Gtk::Widget* gauge(const std::string& title, const std::string& value, double fraction, const VornColor& tint) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    // textLabel() turns single-line mode on, which has to be undone for this label before wrapping
    // can work.
    auto* name = textLabel(title, "vorn-memory-gauge-name", false);
    // A narrow column wraps the title rather than cut it.
    name->set_single_line_mode(false);
    vornWrapAtWords(*name);
    name->set_xalign(0);
    // The title takes the spare width, which pushes the value to the far end of the row.
    name->set_hexpand(true);
    name->set_halign(Gtk::Align::FILL);
    row->append(*name);
    row->append(*textLabel(value, "vorn-memory-gauge-value", true));
    box->append(*row);
    box->append(*Gtk::make_managed<VornCapsuleBar>(
        fraction, VornCapsuleBar::Look{6, VornColor::white(0.08), tint, tint.withOpacity(0.55), 4}));
    return box;
}

Gtk::Widget* statPill(const VornVirtualMemoryGaugeCard::Figure& figure) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    box->add_css_class("vorn-memory-stat");
    auto* label = textLabel(figure.label, "vorn-memory-gauge-figure-label", false);
    auto* value = textLabel(figure.value, "vorn-memory-gauge-figure-value", true);
    value->add_css_class(figure.colourClass);
    for (auto* line : {label, value}) {
        line->set_halign(Gtk::Align::START);
        // An ellipsized label may shrink below the width of its text, so a long value doesn't
        // force its column wider.
        line->set_ellipsize(Pango::EllipsizeMode::END);
        box->append(*line);
    }
    // A missing detail and an empty one both leave the line out, so no blank row appears under the
    // value.
    if (figure.detail && !figure.detail->empty()) {
        auto* detail = textLabel(*figure.detail, "vorn-memory-gauge-figure-detail", true);
        detail->set_halign(Gtk::Align::START);
        // Cut in the middle, a long list of names keeps its beginning and its end readable.
        detail->set_ellipsize(Pango::EllipsizeMode::MIDDLE);
        box->append(*detail);
    }
    return box;
}

}  // namespace

VornColor VornVirtualMemoryGaugeCard::statusColor(const VornVirtualMemorySummary& summary) {
    return statusLook(summary).colour;
}

std::string VornVirtualMemoryGaugeCard::virtualGaugeText(const VornVirtualMemorySummary& summary,
                                                         VornLanguage language) {
    // With nothing allocated there is no total to take a share of, so the standby text replaces
    // the whole "used / total (percent)" form.
    if (summary.totalVirtualAllocatedBytes() < 1) return vornText("0 B (Standby)", "0 B (Boşta)", language);
    return size(summary.totalVirtualUsedBytes(), language) + " / " +
           size(summary.totalVirtualAllocatedBytes(), language) + " (" +
           percent(summary.virtualUsedPercent(), language) + ")";
}

// The order of the result is the order of the pills on the card. A kind of memory that is not in
// use keeps its figure, in a quieter colour class, so the card has four pills for every summary.
std::vector<VornVirtualMemoryGaugeCard::Figure> VornVirtualMemoryGaugeCard::figures(const VornVirtualMemorySummary& s,
                                                                                    VornLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    const auto bytes = [language](std::int64_t count) { return size(count, language); };
    const auto off = t("Off", "Kapalı");
    // An empty list becomes no detail at all, rather than an empty string.
    const auto names = [](const std::vector<std::string>& list) -> std::optional<std::string> {
        if (list.empty()) return std::nullopt;
        return joined(list);
    };
    const std::string swapName = "Linux Swap";
    // The count joins the name only when there is something to count: 2 swap files give "Linux
    // Swap (2)", none give "Linux Swap".
    Figure swap{s.swapFileCount < 1 ? swapName
                                    : swapName + " (" + VornNumberFormat::of(language).integer(s.swapFileCount) + ")",
                bytes(s.swapUsedBytes) + " / " + bytes(s.swapTotalBytes),
                s.swapTotalBytes >= 1 ? std::optional(percent(s.swapUsedPercent(), language) + " • " +
                                                      (s.swapEncrypted ? "AES-XTS" : "Plain"))
                                      : std::nullopt,
                s.swapUsedBytes < 1 ? "vorn-text-secondary" : "vorn-accent-cyan"};
    // The pool count, not the sizes, decides between the off text and "actual / virtual" bytes.
    // The names are taken as they come, whatever the count. The sparse disks below follow the same
    // pattern.
    Figure pools{
        t("mmap Disk Pools", "Disk Bellek Havuzu"),
        s.activeDiskPoolCount < 1 ? off : bytes(s.diskPoolActualDiskBytes) + " / " + bytes(s.diskPoolVirtualBytes),
        names(s.diskPoolNames), s.activeDiskPoolCount < 1 ? "vorn-text-muted" : "vorn-accent-violet"};
    Figure images{
        t("Virtual Sparse Disk", "Sanal Seyrek Disk"),
        s.mountedSparseDiskCount < 1 ? off : bytes(s.sparseDiskActualBytes) + " / " + bytes(s.sparseDiskVirtualBytes),
        names(s.sparseDiskNames), s.mountedSparseDiskCount < 1 ? "vorn-text-muted" : "vorn-mint"};
    std::optional<std::string> ramDetail = names(s.ramDiskNames);
    // Memory reclaimed from frozen apps takes the detail line over from the RAM disks' names,
    // which show only when nothing was reclaimed.
    if (s.reclaimedFromFrozenBytes >= 1) ramDetail = "↓ " + bytes(s.reclaimedFromFrozenBytes);
    // Without a mounted RAM disk the value counts the frozen apps, so 3 of them read "3 frozen" in
    // English; with one it is the disks' total size instead. Either a disk or a frozen app is
    // enough for the warning colour.
    Figure ram{t("RAM-Disk / Frozen", "RAM-Disk / Donuk"),
               s.mountedRAMDiskCount < 1 ? vornCountText("{0} frozen", "{0} donuk", {s.frozenAppCount}, language)
                                         : bytes(s.ramDiskTotalBytes),
               ramDetail, s.mountedRAMDiskCount > 0 || s.frozenAppCount > 0 ? "vorn-warning" : "vorn-text-muted"};
    return {swap, pools, images, ram};
}

// The members must be set before the body runs: header() builds the Disk Lab button, whose handler
// copies sourceApp_ at that moment.
VornVirtualMemoryGaugeCard::VornVirtualMemoryGaugeCard(const VornVirtualMemorySummary& summary, VornLanguage language,
                                                       VornColor accentColor, VornSuiteApp sourceApp,
                                                       Feedback onFeedback)
    : VornGlassCard("vorn-memory-gauge-card", Gtk::Orientation::VERTICAL, 10),
      sourceApp_(sourceApp),
      onFeedback_(std::move(onFeedback)) {
    add_css_class("vorn-memory-card");
    append(*header(summary, language));

    auto* gauges = Gtk::make_managed<VornAdaptiveGrid>(260, 14, 10);
    gauges->append(*gauge(vornText("Physical RAM", "Fiziksel RAM", language),
                          size(summary.physicalUsedBytes, language) + " / " +
                              size(summary.physicalTotalBytes, language) + " (" +
                              percent(summary.physicalUsedPercent(), language) + ")",
                          summary.physicalUsedPercent() / 100, accentColor));
    gauges->append(*gauge(vornText("Virtual RAM Area (Swap + Brevik)", "Sanal RAM Alanı (Swap + Brevik)", language),
                          virtualGaugeText(summary, language), summary.virtualUsedPercent() / 100,
                          statusColor(summary)));
    append(*gauges);

    auto* pills = Gtk::make_managed<VornAdaptiveGrid>(155, 8, 8);
    // The labels copy their texts, so the figures need not outlive the loop.
    for (const auto& figure : figures(summary, language)) pills->append(*statPill(figure));
    append(*pills);
}

Gtk::Widget* VornVirtualMemoryGaugeCard::header(const VornVirtualMemorySummary& summary, VornLanguage language) {
    const auto status = statusLook(summary);
    auto* badges = Gtk::make_managed<VornFlowBox>(7, 5);
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(vornSymbolIconName("externaldrive.badge.timemachine"));
    icon->add_css_class(status.colourClass);
    title->append(*icon);
    title->append(*textLabel(vornText("Virtual Memory & Brevik Pools", "Sanal Bellek & Brevik Havuzları", language),
                             "vorn-memory-gauge-title", false));
    badges->append(*title);
    // This flag picks only the capsule's wording. Its colour comes from the status, so a standby
    // capsule still shows danger under critical pressure.
    const bool active = summary.isAnyVirtualMemoryActive();
    badges->append(*Gtk::make_managed<VornCapsuleLabel>(
        active ? vornText("ACTIVE", "AÇIK", language) : vornText("STANDBY", "HAZIR", language),
        "vorn-memory-state-capsule", status.colourClass));
    if (summary.isBrevikRunning)
        badges->append(*Gtk::make_managed<VornCapsuleLabel>("Brevik Live", "vorn-memory-live-capsule", "vorn-success"));
    if (summary.totalVirtualAllocatedBytes() >= 1) {
        const auto effective = size(summary.totalEffectiveMemoryCapacityBytes(), language);
        badges->append(*Gtk::make_managed<VornCapsuleLabel>(
            vornText("Effective: " + effective, "Efektif: " + effective, language), "vorn-memory-effective-capsule"));
    }
    // Side by side when the width allows, the buttons below the badges otherwise.
    auto* row = Gtk::make_managed<VornFlowBox>(8, 8);
    row->append(*badges);
    // Null means there are no buttons to offer, and the row then holds the badges alone.
    if (auto* buttons = actionButtons(summary, language)) row->append(*buttons);
    return row;
}

// Which buttons exist is settled here, when the card is built, and not again at a click. A null
// result is an expected outcome that the caller has to check.
Gtk::Widget* VornVirtualMemoryGaugeCard::actionButtons(const VornVirtualMemorySummary& summary, VornLanguage language) {
    if (!VornSuiteQuickActions::siblingAvailable(VornSuiteApp::brevik)) return nullptr;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->set_valign(Gtk::Align::CENTER);
    // Captures by reference, which holds because it is called only while this function runs. It
    // returns the button so that each use can connect its own click handler.
    auto button = [&](const std::string& symbol, const std::string& title, bool isActive) {
        auto* b = Gtk::make_managed<Gtk::Button>();
        b->set_child(*vornMakeSymbolLabel(symbol, title));
        VornGlassButtonStyle::apply(*b, isActive);
        b->add_css_class("vorn-memory-action");
        row->append(*b);
        return b;
    };
    // The handler captures the card, because runInBackground() reads the source app and the
    // callback from its members at the click.
    button("bolt.fill", vornText("Smart Offload", "Akıllı RAM Aç", language), true)
        ->signal_clicked()
        .connect([this, language] {
            runInBackground(VornSuiteCommandKind::brevikSmartOffload, "Completed Brevik Smart RAM Offload",
                            "Brevik Akıllı RAM Açma tamamlandı", language);
        });
    // Thawing is offered only when something is frozen; the number on the button is the summary's
    // and doesn't count down afterwards.
    if (summary.frozenAppCount >= 1) {
        button("sun.max.fill", vornCountText("Thaw ({0})", "Uyandır ({0})", {summary.frozenAppCount}, language), false)
            ->signal_clicked()
            .connect([this, language] {
                runInBackground(VornSuiteCommandKind::brevikThawAll, "Thawed all frozen apps via Brevik CLI",
                                "Brevik CLI ile donuk uygulamalar uyandırıldı", language);
            });
    }
    // Opening Disk Lab asks for an installed Brevik on top of the availability check that guards
    // the whole row.
    if (VornSuiteAppPresence::isInstalled(VornSuiteApp::brevik))
        button("externaldrive.badge.timemachine", vornText("Disk Lab", "Disk Lab", language), false)
            ->signal_clicked()
            .connect([source = sourceApp_] {
                // This handler holds a copy of the source app instead of the card, and passes no
                // completion callback, so the click brings no feedback message.
                VornSuiteCommandBus::shared().send(VornSuiteCommandKind::brevikOpenDiskLab, source,
                                                   VornSuiteApp::brevik, std::nullopt, std::nullopt, std::nullopt, true,
                                                   true);
            });
    return row;
}

void VornVirtualMemoryGaugeCard::runInBackground(VornSuiteCommandKind kind, const std::string& doneEN,
                                                 const std::string& doneTR, VornLanguage language) {
    // The answer goes to the callback of the moment of the click, even if the card is gone by then.
    VornSuiteCommandBus::shared().execute(
        kind, sourceApp_, VornSuiteApp::brevik, std::nullopt, std::nullopt, std::nullopt, false, false, {}, 45,
        language, [feedback = onFeedback_, done = vornText(doneEN, doneTR, language)](VornSuiteCommandResult result) {
            // Calling an empty std::function throws, so a card built without a callback stops
            // here.
            if (!feedback) return;
            // A command that succeeds without a summary gets the ready-made sentence, already in
            // the language of the card. In other cases the command's own summary is passed on as
            // it came.
            if (result.succeeded && result.summary.empty()) return feedback(done);
            feedback(result.summary);
        });
}

}  // namespace vorn
