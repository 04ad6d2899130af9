#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/ViewModels/KavoHumanAttentionBanner.hpp"
#include "app/ViewModels/KavoToastMessage.hpp"
#include "app/ViewModels/Published.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"

namespace vorn {

// The toast at the foot of the window, which goes by itself after a few seconds, and the banner an
// outside agent raises, which stays until it is dismissed.
class KavoBannersModel {
public:
    KavoBannersModel(const Clock& clock, Scheduler& scheduler);

    OwnedPublished<std::optional<KavoToastMessage>, KavoBannersModel> toast;
    OwnedPublished<std::optional<KavoHumanAttentionBanner>, KavoBannersModel> humanAttentionBanner;

    // Replaces any toast on screen; `text` is already in the user's language.
    void showToast(const std::string& text, const std::string& symbol, bool isWarning = false,
                   const std::optional<std::string>& actionTitle = std::nullopt,
                   const std::optional<std::filesystem::path>& revealFileURL = std::nullopt);
    void dismissToast();
    // A blank reason raises nothing.
    void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                               const std::string& sourceAgent);
    void dismissHumanAttentionBanner();

private:
    const Clock& clock_;
    Scheduler& scheduler_;
    TimerHandle toastTask_;
};

}  // namespace vorn
