#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// The view state of the app spending-cap editor: open or closed, the two typed caps, and the
// message of the last save or clear. Saving and clearing go through the credits account, which
// refuses a second change while one runs. Main thread only.
class VornBudgetEditorUIState {
public:
    // Sends the caps (none = no cap); `done` tells whether the account took them.
    using SaveCaps = std::function<void(std::optional<double> daily, std::optional<double> monthly,
                                        std::function<void(bool saved)> done)>;
    using ClearCaps = std::function<void(std::function<void(bool cleared)> done)>;

    struct State {
        bool isExpanded = false;
        std::string dailyLimitText;
        std::string monthlyLimitText;
        std::optional<std::string> validationError;
        std::optional<std::string> savedNotice;

        bool operator==(const State&) const = default;
    };

    VornBudgetEditorUIState() = default;
    VornBudgetEditorUIState(const VornBudgetEditorUIState&) = delete;
    VornBudgetEditorUIState& operator=(const VornBudgetEditorUIState&) = delete;

    const Published<State>& state() const { return state_; }

    // Opening loads the fields from the caps the account holds now and drops an old notice;
    // closing keeps everything.
    void toggle(std::optional<double> dailyCap, std::optional<double> monthlyCap);
    void hydrate(std::optional<double> dailyCap, std::optional<double> monthlyCap);
    void setDailyLimitText(std::string text);
    void setMonthlyLimitText(std::string text);
    // Sends nothing unless both fields read as caps; the notice follows the account's answer.
    void saveCaps(const SaveCaps& save, VornLanguage language);
    void clearCaps(const ClearCaps& clear, VornLanguage language);

    // The clear button shows while either cap is set.
    static bool offersClear(std::optional<double> dailyCap, std::optional<double> monthlyCap);

private:
    static void fill(State& state, std::optional<double> dailyCap, std::optional<double> monthlyCap);

    OwnedPublished<State, VornBudgetEditorUIState> state_;
    // Answers hold this weakly: an editor closed meanwhile is left alone.
    std::shared_ptr<VornBudgetEditorUIState*> self_ = std::make_shared<VornBudgetEditorUIState*>(this);
};

}  // namespace vorn
