/*
 * Holds what the spending-cap editor shows and turns its two text fields into save and clear
 * requests. Changes go through state_.modify, so watchers of the published state see a group of
 * edits as one change. The caps are handed in on opening or hydrating, become editable text, and
 * are parsed back into numbers only when saving. The account's answer comes back later through a
 * callback that first checks that the editor still exists.
 */
#include "kit/Cloud/VornBudgetEditorUIState.hpp"

#include "kit/Cloud/VornCreditsUIFormatter.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

namespace {

// Runs `apply` on the state when the answer comes, unless the state is gone.
template <typename Apply>
auto whileAlive(const std::shared_ptr<VornBudgetEditorUIState*>& self, Apply apply) {
    // The callback may outlive the editor, so it holds the shared pointer weakly and gets no raw
    // `this`. An answer of false changes nothing, so the typed text stays for another try.
    return [weak = std::weak_ptr(self), apply](bool succeeded) {
        if (const auto state = weak.lock(); state && succeeded) apply(**state);
    };
}

}  // namespace

// Takes the state by reference because its callers are already inside state_.modify and may change
// more fields in the same step.
void VornBudgetEditorUIState::fill(State& state, std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    state.dailyLimitText = VornCreditsUIFormatter::editableNumberText(dailyCap);
    state.monthlyLimitText = VornCreditsUIFormatter::editableNumberText(monthlyCap);
    state.validationError.reset();
}

void VornBudgetEditorUIState::hydrate(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    state_.modify([&](State& state) { fill(state, dailyCap, monthlyCap); });
}

void VornBudgetEditorUIState::toggle(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    state_.modify([&](State& state) {
        // Tested before the flag flips, so only opening refills the fields. Text typed but not
        // saved survives closing, yet is overwritten at the next opening.
        if (!state.isExpanded) {
            fill(state, dailyCap, monthlyCap);
            state.savedNotice.reset();
        }
        state.isExpanded = !state.isExpanded;
    });
}

void VornBudgetEditorUIState::setDailyLimitText(std::string text) {
    state_.modify([&](State& state) { state.dailyLimitText = std::move(text); });
}

void VornBudgetEditorUIState::setMonthlyLimitText(std::string text) {
    state_.modify([&](State& state) { state.monthlyLimitText = std::move(text); });
}

void VornBudgetEditorUIState::saveCaps(const SaveCaps& save, VornLanguage language) {
    const VornLimitInput daily = VornCreditsUIFormatter::parseLimitInput(state_.get().dailyLimitText);
    const VornLimitInput monthly = VornCreditsUIFormatter::parseLimitInput(state_.get().monthlyLimitText);
    const bool valid = daily.valid && monthly.valid;
    // Old messages go first, whatever the outcome, so a notice of an earlier save never stands
    // beside a new validation error.
    state_.modify([&](State& state) {
        state.savedNotice.reset();
        state.validationError.reset();
        if (!valid)
            state.validationError =
                vornText("Enter valid non-negative numbers (or leave blank for unlimited).",
                         "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).", language);
    });
    if (!valid) return;
    // The notice is worded now, in the language of this call, and copied into the callback.
    save(daily.value, monthly.value,
         whileAlive(self_, [notice = vornText("App limits updated.", "Uygulama limitleri güncellendi.", language)](
                               VornBudgetEditorUIState& editor) {
             editor.state_.modify([&](State& state) { state.savedNotice = notice; });
         }));
}

void VornBudgetEditorUIState::clearCaps(const ClearCaps& clear, VornLanguage language) {
    clear(whileAlive(
        self_, [notice = vornText("Caps removed.", "Limitler kaldırıldı.", language)](VornBudgetEditorUIState& editor) {
            editor.state_.modify([&](State& state) {
                state.dailyLimitText.clear();
                state.monthlyLimitText.clear();
                state.validationError.reset();
                state.savedNotice = notice;
            });
        }));
}

bool VornBudgetEditorUIState::offersClear(std::optional<double> dailyCap, std::optional<double> monthlyCap) {
    // A missing cap counts as 0, so (none, 5) offers the button while (0, none) does not.
    return dailyCap.value_or(0) > 0 || monthlyCap.value_or(0) > 0;
}

}  // namespace vorn
