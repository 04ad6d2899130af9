#pragma once

#include "kit/Cloud/VornAppBudgetStatus.hpp"
#include "kit/Cloud/VornBudgetWarning.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// How much of this app's spending caps is used: a header with a state badge, the day's and the
// month's spend against their caps (a bar where a cap is set), and the account's warnings.
class VornAppBudgetSummaryBlock : public Gtk::Box {
public:
    VornAppBudgetSummaryBlock(const std::string& appName, const std::optional<VornAppBudgetStatus>& budget,
                              const std::vector<VornBudgetWarning>& warnings, VornLanguage language);

private:
    Gtk::Widget* spendRow(const std::string& label, double spent, std::optional<double> limit,
                          std::optional<double> ratio, VornLanguage language);
    static Gtk::Widget* warningRow(const VornBudgetWarning& warning);
};

}  // namespace vorn
