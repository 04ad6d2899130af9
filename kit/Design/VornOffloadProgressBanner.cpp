/*
 * Builds a box of widgets that shows one progress record of an offload run. The constructor picks
 * the compact or regular sizes, then appends the header, the capsule bar, the detail line if there
 * is one and, in the regular form, the step pills. stateLook decides both the bar's accent and the
 * class on the banner, so the two agree. The cancel and dismiss callbacks only pass through the
 * constructor; the header ties them to its buttons.
 */
#include "kit/Design/VornOffloadProgressBanner.hpp"

#include <cmath>
#include <limits>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "kit/Design/VornAdaptiveGrid.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornCapsuleBar.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {
namespace {

// The compact form's sizes first, the regular one's second; the style sheet's class compact gives
// the rest.
struct Sizes {
    double rowSpacing, seal, bar;
    int detailLines;
};
// The values stand in the order of the fields: the compact form has smaller gaps and a thinner
// bar, but its detail may take two lines instead of one.
constexpr Sizes compactSizes{6, 12, 5, 2};
constexpr Sizes regularSizes{8, 14, 7, 1};

// The colour of the run's state, and the banner's class that gives it to the banner's parts.
struct StateLook {
    VornColor accent;
    const char* stateClass;
};

// The order of the tests is the order of precedence: a completed summary whose pressure is still
// "critical" shows success. A pressure word other than the two tested falls through to the running
// look.
StateLook stateLook(const BrevikOffloadLiveProgress& progress) {
    if (progress.isCompletedSummary) return {VornGlassTokens::success, "status-done"};
    if (progress.livePressure == "critical") return {VornGlassTokens::danger, "status-critical"};
    if (progress.livePressure == "warning") return {VornGlassTokens::warning, "status-warning"};
    return {VornGlassTokens::accentViolet, "status-running"};
}

// The label is managed, so the container it is appended to takes ownership of it.
Gtk::Label* styledLabel(const std::string& text, const char* styleClass, bool monospaced) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class(styleClass);
    if (monospaced) label->add_css_class("vorn-monospace");
    return label;
}

}  // namespace

VornColor VornOffloadProgressBanner::accentColor(const BrevikOffloadLiveProgress& progress) {
    return stateLook(progress).accent;
}

std::int64_t VornOffloadProgressBanner::percentage(double fractionCompleted) {
    // 0.375 becomes 37.5 and rounds to 38. The value is not clamped to 100, so 1.25 gives 125.
    const double percent = std::round(fractionCompleted * 100);
    // Tested before the cast, because converting a double that does not fit into a 64-bit integer
    // is undefined behaviour.
    if (!std::isfinite(percent) || std::abs(percent) > 9e18) return 0;
    return static_cast<std::int64_t>(percent);
}

// Steps count from 1. In a running record with stepIndex 3, steps 1 and 2 are done, 3 is active
// and 4 is pending. A completed summary makes every step done, and the current one doneWhileActive
// if the record also says it is running.
VornOffloadProgressBanner::StepState VornOffloadProgressBanner::stepState(const BrevikOffloadLiveProgress& progress,
                                                                          int step) {
    const bool done = progress.isCompletedSummary || step < progress.stepIndex;
    const bool active = progress.isRunning && step == progress.stepIndex;
    if (done) return active ? StepState::doneWhileActive : StepState::done;
    return active ? StepState::active : StepState::pending;
}

VornOffloadProgressBanner::VornOffloadProgressBanner(const BrevikOffloadLiveProgress& progress, VornLanguage language,
                                                     bool compact, std::function<void()> onCancel,
                                                     std::function<void()> onDismiss)
    : Gtk::Box(Gtk::Orientation::VERTICAL, static_cast<int>((compact ? compactSizes : regularSizes).rowSpacing)) {
    const auto& s = compact ? compactSizes : regularSizes;
    const auto accent = accentColor(progress);
    add_css_class("vorn-offload-banner");
    add_css_class(stateLook(progress).stateClass);
    if (compact) add_css_class("compact");
    append(*header(progress, language, compact, std::move(onCancel), std::move(onDismiss)));
    append(*Gtk::make_managed<VornCapsuleBar>(
        progress.fractionCompleted,
        VornCapsuleBar::Look{s.bar, VornColor::white(0.1), accent.withOpacity(0.75), accent, 6}));
    const auto detail = vornText(progress.detailEN, progress.detailTR, language);
    // An empty detail gets no label at all, so the box adds no row spacing for it.
    if (!detail.empty()) {
        auto* line = styledLabel(detail, "vorn-offload-detail", true);
        line->set_halign(Gtk::Align::START);
        line->set_xalign(0);
        vornWrapAtWords(*line);
        // The line limit works together with the wrapping and the ellipsis: text that needs more
        // lines than the form allows is cut at the end of the last one.
        line->set_lines(s.detailLines);
        line->set_ellipsize(Pango::EllipsizeMode::END);
        append(*line);
    }
    if (!compact) append(*stepPills(progress, language));
}

Gtk::Widget* VornOffloadProgressBanner::header(const BrevikOffloadLiveProgress& progress, VornLanguage language,
                                               bool compact, std::function<void()> onCancel,
                                               std::function<void()> onDismiss) {
    const auto& s = compact ? compactSizes : regularSizes;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    // The choice hangs on isRunning alone: a record that is not running shows the seal even when
    // it is not a completed summary.
    if (progress.isRunning) {
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->start();
        row->append(*spinner);
    } else {
        auto* seal = Gtk::make_managed<Gtk::Image>();
        seal->set_from_icon_name(vornSymbolIconName("checkmark.seal.fill"));
        seal->set_pixel_size(static_cast<int>(s.seal));
        seal->add_css_class("vorn-success");
        row->append(*seal);
    }
    const auto& numbers = VornNumberFormat::of(language);
    // A completed summary has no current step to count. Otherwise stepIndex 2 with totalSteps 4
    // fills the pattern as STEP 2/4.
    const auto badge = progress.isCompletedSummary ? vornText("DONE", "TAMAMLANDI", language)
                                                   : vornCountText("STEP {0}/{1}", "ADIM {0}/{1}",
                                                                   {progress.stepIndex, progress.totalSteps}, language);
    row->append(*Gtk::make_managed<VornCapsuleLabel>(badge, "vorn-offload-badge", "vorn-offload-accent"));
    auto* title =
        styledLabel(vornText(progress.phaseTitleEN, progress.phaseTitleTR, language), "vorn-offload-title", false);
    // The title takes the spare width and is shortened with an ellipsis when space is tight, which
    // keeps the sizes, the share and the button at the right end of the row.
    title->set_single_line_mode(true);
    title->set_ellipsize(Pango::EllipsizeMode::END);
    title->set_hexpand(true);
    title->set_halign(Gtk::Align::START);
    title->set_margin_end(4);
    row->append(*title);
    // The sizes need a positive target, so a run that has none yet does not show an amount out of
    // zero.
    if (progress.isRunning && progress.targetBytes > 0)
        row->append(*styledLabel(VornByteFormatter::format(progress.allocatedBytes, language) + " / " +
                                     VornByteFormatter::format(progress.targetBytes, language),
                                 "vorn-offload-bytes", true));
    // percentage has already rounded, so the formatter gets a whole number, and a share that is
    // not finite shows as 0.
    auto* share = styledLabel(numbers.percent(static_cast<double>(percentage(progress.fractionCompleted))),
                              "vorn-offload-share", true);
    share->add_css_class("vorn-offload-accent");
    row->append(*share);
    // There is at most one button: cancel while the run goes on, dismiss otherwise. If the
    // matching callback is empty there is none, so a button without effect never appears.
    if (progress.isRunning && onCancel) {
        auto* cancel = Gtk::make_managed<Gtk::Button>(vornText("Cancel", "İptal", language));
        VornGlassButtonStyle::apply(*cancel, false);
        cancel->add_css_class("vorn-offload-cancel");
        cancel->signal_clicked().connect(std::move(onCancel));
        row->append(*cancel);
    } else if (!progress.isRunning && onDismiss) {
        auto* dismiss = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*dismiss);
        auto* mark = Gtk::make_managed<Gtk::Image>();
        mark->set_from_icon_name(vornSymbolIconName("xmark"));
        mark->set_pixel_size(10);
        mark->add_css_class("vorn-text-muted");
        dismiss->set_child(*mark);
        dismiss->signal_clicked().connect(std::move(onDismiss));
        row->append(*dismiss);
    }
    return row;
}

Gtk::Widget* VornOffloadProgressBanner::stepPills(const BrevikOffloadLiveProgress& progress, VornLanguage language) {
    // These titles are fixed and carry their own numbers; totalSteps changes the header's badge
    // but not the pills.
    const std::pair<const char*, const char*> titles[] = {{"1. Measure RAM", "1. Bellek Ölçümü"},
                                                          {"2. Freeze Idle Apps", "2. Pasifleri Dondur"},
                                                          {"3. Swap Wave", "3. Swap Dalgası"},
                                                          {"4. Release & Verify", "4. İade & Sonuç"}};
    auto* grid = Gtk::make_managed<VornAdaptiveGrid>(135, 6, 6);
    // Steps start at 1 as in stepState, so the titles are read at step - 1, and the upper bound
    // must match the number of titles.
    for (int step = 1; step <= 4; ++step) {
        const auto state = stepState(progress, step);
        // doneWhileActive sets both flags. Such a pill carries both classes, while the icon choice
        // tests done first and so shows the check mark.
        const bool done = state == StepState::done || state == StepState::doneWhileActive;
        const bool active = state == StepState::active || state == StepState::doneWhileActive;
        auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
        pill->add_css_class("vorn-offload-step");
        // A step done shows success even while it runs; a running one takes the banner's colour.
        if (done) pill->add_css_class("done");
        if (active) pill->add_css_class("active");
        if (active && !done) pill->add_css_class("vorn-offload-accent");
        auto* icon = Gtk::make_managed<Gtk::Image>();
        icon->set_from_icon_name(vornSymbolIconName(done     ? "checkmark.circle.fill"
                                                    : active ? "bolt.circle.fill"
                                                             : "circle"));
        icon->set_pixel_size(10);
        auto* title =
            Gtk::make_managed<Gtk::Label>(vornText(titles[step - 1].first, titles[step - 1].second, language));
        title->set_single_line_mode(true);
        title->add_css_class("vorn-offload-step-title");
        if (done || active) title->add_css_class("reached");
        // The inner box keeps icon and title together in the middle when the pill is wider than
        // the two need.
        auto* centred = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
        centred->set_hexpand(true);
        centred->set_halign(Gtk::Align::CENTER);
        centred->append(*icon);
        centred->append(*title);
        pill->append(*centred);
        grid->append(*pill);
    }
    return grid;
}

}  // namespace vorn
