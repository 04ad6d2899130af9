#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <sigc++/signal.h>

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

    VornBudgetEditorUIState() = default;
    VornBudgetEditorUIState(const VornBudgetEditorUIState&) = delete;
    VornBudgetEditorUIState& operator=(const VornBudgetEditorUIState&) = delete;

    bool isExpanded() const { return isExpanded_; }
    const std::string& dailyLimitText() const { return dailyLimitText_; }
    const std::string& monthlyLimitText() const { return monthlyLimitText_; }
    const std::optional<std::string>& validationError() const { return validationError_; }
    const std::optional<std::string>& savedNotice() const { return savedNotice_; }
    sigc::signal<void()>& signalChanged() { return changed_; }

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
    void changed() { changed_.emit(); }

    bool isExpanded_ = false;
    std::string dailyLimitText_;
    std::string monthlyLimitText_;
    std::optional<std::string> validationError_;
    std::optional<std::string> savedNotice_;
    sigc::signal<void()> changed_;
    // Answers hold this weakly: an editor closed meanwhile is left alone.
    std::shared_ptr<VornBudgetEditorUIState*> self_ = std::make_shared<VornBudgetEditorUIState*>(this);
};

}  // namespace vorn
