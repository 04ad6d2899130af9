#include "kit/Cloud/VornBudgetEditorUIState.hpp"

#include "kit/Cloud/VornCreditsUIFormatter.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

namespace {

// Runs `apply` on the state when the answer comes, unless the state is gone.
template <typename Apply>
auto whileAlive(const std::shared_ptr<VornBudgetEditorUIState*>& self, Apply apply) {
    return [weak = std::weak_ptr(self), apply](bool succeeded) {
        if (const auto state = weak.lock(); state && succeeded) apply(**state);
    };
}

}  // namespace

void VornBudgetEditorUIState::hydrate(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    dailyLimitText_ = VornCreditsUIFormatter::editableNumberText(dailyCap);
    monthlyLimitText_ = VornCreditsUIFormatter::editableNumberText(monthlyCap);
    validationError_.reset();
    changed();
}

void VornBudgetEditorUIState::toggle(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    if (!isExpanded_) {
        hydrate(dailyCap, monthlyCap);
        savedNotice_.reset();
    }
    isExpanded_ = !isExpanded_;
    changed();
}

void VornBudgetEditorUIState::setDailyLimitText(std::string text) {
    dailyLimitText_ = std::move(text);
    changed();
}

void VornBudgetEditorUIState::setMonthlyLimitText(std::string text) {
    monthlyLimitText_ = std::move(text);
    changed();
}

void VornBudgetEditorUIState::saveCaps(const SaveCaps& save, VornLanguage language) {
    validationError_.reset();
    savedNotice_.reset();
    const VornLimitInput daily = VornCreditsUIFormatter::parseLimitInput(dailyLimitText_);
    const VornLimitInput monthly = VornCreditsUIFormatter::parseLimitInput(monthlyLimitText_);
    if (!daily.valid || !monthly.valid) {
        validationError_ = vornText("Enter valid non-negative numbers (or leave blank for unlimited).",
                                    "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).", language);
        changed();
        return;
    }
    changed();
    save(daily.value, monthly.value,
         whileAlive(self_, [notice = vornText("App limits updated.", "Uygulama limitleri güncellendi.", language)](
                               VornBudgetEditorUIState& state) {
             state.savedNotice_ = notice;
             state.changed();
         }));
}

void VornBudgetEditorUIState::clearCaps(const ClearCaps& clear, VornLanguage language) {
    clear(whileAlive(
        self_, [notice = vornText("Caps removed.", "Limitler kaldırıldı.", language)](VornBudgetEditorUIState& state) {
            state.dailyLimitText_.clear();
            state.monthlyLimitText_.clear();
            state.validationError_.reset();
            state.savedNotice_ = notice;
            state.changed();
        }));
}

bool VornBudgetEditorUIState::offersClear(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    return dailyCap.value_or(0) > 0 || monthlyCap.value_or(0) > 0;
}

}  // namespace vorn
