/*
 * Builds a read-only picture of an app's spending from the values handed to the constructor. It
 * goes from top to bottom: a header with an optional badge, then either two spending rows or a
 * note that no cap is set, then the warnings. Nothing is stored and no signal is connected, so a
 * change in the budget needs a new block; the account section makes one on each redraw.
 */
#include "kit/UI/VornAppBudgetSummaryBlock.hpp"

#include "kit/Cloud/VornBudgetSpendRow.hpp"
#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornCompactProgressBar.hpp"
#include "kit/UI/VornCreditsLook.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/UI/VornToneColors.hpp"

#include <gtkmm/image.h>

namespace vorn {

VornAppBudgetSummaryBlock::VornAppBudgetSummaryBlock(const std::string& appName,
                                                     const std::optional<VornAppBudgetStatus>& budget,
                                                     const std::vector<VornBudgetWarning>& warnings,
                                                     VornLanguage language)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* gauge = Gtk::make_managed<Gtk::Image>();
    gauge->set_from_icon_name(vornSymbolIconName("gauge.with.dots.needle.33percent"));
    gauge->set_pixel_size(11);
    gauge->add_css_class("vorn-text-secondary");
    header->append(*gauge);
    auto* title =
        vornMakeTextLabel(vornText(appName + " Spending", appName + " Harcaması", language), "vorn-budget-title");
    title->set_hexpand(true);
    header->append(*title);
    // Exceeded wins when both flags are set, so a budget over its cap reads "Cap Reached" and not
    // "Near Cap". With neither flag the header carries no badge.
    if (budget && (budget->exceeded || budget->nearLimit)) {
        header->append(*Gtk::make_managed<VornCapsuleLabel>(
            budget->exceeded ? t("Cap Reached", "Limit Doldu") : t("Near Cap", "Limite Yakın"), "vorn-budget-capsule",
            budget->exceeded ? "vorn-danger" : "vorn-warning"));
    }
    append(*header);
    // A budget gives both rows even if just one cap is set: the day and the month each decide for
    // themselves whether to draw a bar.
    if (budget) {
        append(*spendRow(t("Today", "Bugün"), budget->spentTodayCredits, budget->dailyLimitCredits, budget->dailyRatio,
                         language));
        append(*spendRow(t("This Month", "Bu Ay"), budget->spentMonthCredits, budget->monthlyLimitCredits,
                         budget->monthlyRatio, language));
    } else {
        auto* note = vornMakeTextLabel(vornText("No spending cap configured for " + appName + " yet.",
                                                appName + " için henüz harcama limiti tanımlanmadı.", language),
                                       "vorn-budget-note");
        vornWrapAtWords(*note);
        append(*note);
    }
    // Warnings don't depend on the budget, so they can follow the "no cap" note as well. The list
    // is left out when empty, as an empty box would still add the 8 of spacing.
    if (!warnings.empty()) {
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
        for (const VornBudgetWarning& warning : warnings) list->append(*warningRow(warning));
        append(*list);
    }
}

// VornBudgetSpendRow turns the raw numbers into the value text, the tint and the ratio, so this
// method just lays them out. An uncapped row has the caption and the amount but no bar.
Gtk::Widget* VornAppBudgetSummaryBlock::spendRow(const std::string& label, double spent, std::optional<double> limit,
                                                 std::optional<double> ratio, VornLanguage language) {
    const VornBudgetSpendRow row = VornBudgetSpendRow::make(spent, limit, ratio, language);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* caption = vornMakeTextLabel(label, "vorn-budget-row-caption");
    caption->set_hexpand(true);
    line->append(*caption);
    auto* value = vornMakeTextLabel(row.valueText, "vorn-budget-row-value");
    if (row.hasCap) value->add_css_class("capped");
    value->add_css_class("vorn-tabular-figures");
    line->append(*value);
    box->append(*line);
    // The ratio may be above 1 once a cap is passed; the bar clamps it when drawing, so 1.3 gives
    // a full bar.
    if (row.hasCap) box->append(*Gtk::make_managed<VornCompactProgressBar>(row.ratio, vornToneColor(row.tint, {})));
    return box;
}

// Two levels of warning differ in symbol, colour class and the extra "critical" class; all three
// follow isCritical() and should change together.
Gtk::Widget* VornAppBudgetSummaryBlock::warningRow(const VornBudgetWarning& warning) {
    Gtk::Box* row = VornCreditsLook::symbolLine(
        warning.isCritical() ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill",
        warning.isCritical() ? "vorn-danger" : "vorn-warning", warning.message);
    row->add_css_class("vorn-budget-warning");
    if (warning.isCritical()) row->add_css_class("critical");
    return row;
}

}  // namespace vorn
