#include "app/ViewModels/KavoBannersModel.hpp"

#include <chrono>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::chrono::seconds toastDuration{4};

}  // namespace

KavoBannersModel::KavoBannersModel(const Clock& clock, Scheduler& scheduler) : clock_(clock), scheduler_(scheduler) {}

void KavoBannersModel::showToast(const std::string& text, const std::string& symbol, bool isWarning,
                                 const std::optional<std::string>& actionTitle,
                                 const std::optional<std::filesystem::path>& revealFileURL) {
    toastTask_.cancel();
    toast.set(KavoToastMessage{VornUUID::random(), text, symbol, isWarning, actionTitle, revealFileURL});
    toastTask_ = scheduler_.after(toastDuration, [this] { toast.set(std::nullopt); });
}

void KavoBannersModel::dismissToast() {
    toastTask_.cancel();
    toast.set(std::nullopt);
}

void KavoBannersModel::requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                             const std::string& sourceAgent) {
    const std::string trimmed(UnicodeText::trimmed(reason));
    if (trimmed.empty()) return;
    humanAttentionBanner.set(
        KavoHumanAttentionBanner{VornUUID::random(), serviceName, trimmed, sourceAgent, clock_.now()});
}

void KavoBannersModel::dismissHumanAttentionBanner() { humanAttentionBanner.set(std::nullopt); }

}  // namespace vorn
