#include "app/ViewModels/Models/KavoBannersModel.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::chrono::seconds toastDuration{4};

}  // namespace

KavoBannersModel::KavoBannersModel(Parts parts)
    : clock_(parts.clock), scheduler_(parts.scheduler), language_(parts.language) {
    languageChanged_ = language_.signalChanged().connect([this](const VornLanguage&) {
        if (toast.get()) toast.modify([this](std::optional<KavoToastMessage>& shown) { word(*shown); });
    });
}

void KavoBannersModel::showToast(KavoToastText text, const std::string& symbol, bool isWarning,
                                 KavoToastText actionTitle, const std::optional<std::filesystem::path>& revealFileURL) {
    toastTask_.cancel();
    toastText_ = std::move(text);
    toastActionTitle_ = std::move(actionTitle);
    KavoToastMessage shown{VornUUID::random(), {}, symbol, isWarning, std::nullopt, revealFileURL};
    word(shown);
    toast.set(std::move(shown));
    toastTask_ = scheduler_.after(toastDuration, [this] { dismissToast(); });
}

void KavoBannersModel::dismissToast() {
    toastTask_.cancel();
    toastText_ = nullptr;
    toastActionTitle_ = nullptr;
    toast.set(std::nullopt);
}

void KavoBannersModel::word(KavoToastMessage& shown) const {
    const auto language = language_.get();
    shown.text = toastText_(language);
    shown.actionTitle = toastActionTitle_ ? std::optional<std::string>(toastActionTitle_(language)) : std::nullopt;
}

void KavoBannersModel::tellOfKeptAsideFiles(const std::vector<KavoUnreadableStoreFile>& files) {
    keptAsideFiles.modify([&](std::vector<KavoUnreadableStoreFile>& told) {
        std::copy_if(files.begin(), files.end(), std::back_inserter(told),
                     [](const auto& file) { return file.keptAs.has_value(); });
    });
}

void KavoBannersModel::dismissKeptAsideFile(const std::filesystem::path& keptAs) {
    keptAsideFiles.modify([&](std::vector<KavoUnreadableStoreFile>& told) {
        std::erase_if(told, [&](const auto& file) { return file.keptAs == keptAs; });
    });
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
