/*
 * Keeps what the window shows as banners: one toast at a time, downloads in flight, files kept
 * aside, unsaved changes and a request for human attention. Toasts pass through show, which either
 * displays them or queues them, and dismissToast, called by hand or by the timer, brings up the
 * next in the queue. While holding is on, toasts that wait and the download list are kept back and
 * come out on release. The toast's source is kept beside the visible message so that it can be
 * worded again in another language.
 */
#include "app/ViewModels/Models/KavoBannersModel.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::chrono::seconds toastDuration{4};

}  // namespace

KavoBannersModel::KavoBannersModel(Parts parts)
    : clock_(parts.clock), scheduler_(parts.scheduler), language_(parts.language) {
    // Only the visible toast needs new words; queued ones get theirs when they are displayed.
    languageChanged_ = language_.signalChanged().connect([this](const VornLanguage&) {
        if (toast.get()) toast.modify([this](std::optional<KavoToastMessage>& shown) { word(*shown); });
    });
}

void KavoBannersModel::showToast(KavoToastText text, const std::string& symbol, bool isWarning,
                                 KavoToastText actionTitle, const std::optional<std::filesystem::path>& revealFileURL) {
    // The last value is what differs from PageToasts::showToast, which passes true there.
    show({std::move(text), symbol, isWarning, std::move(actionTitle), revealFileURL, false});
}

void KavoBannersModel::PageToasts::showToast(KavoToastText text, const std::string& symbol, bool isWarning,
                                             KavoToastText actionTitle,
                                             const std::optional<std::filesystem::path>& revealFileURL) {
    banners_.show({std::move(text), symbol, isWarning, std::move(actionTitle), revealFileURL, true});
}

void KavoBannersModel::show(Toast raised) {
    // A toast raised while held ones still wait to be told takes its turn behind them, so none is lost.
    if ((holding_ && raised.waitsWhileHeld()) || (!holding_ && !waiting_.empty())) {
        // While holding, only toasts that wait land here and others are displayed at once. After
        // release, a new toast also queues as long as earlier ones remain: with two waiting, it is
        // told third.
        waiting_.push_back(std::move(raised));
        return;
    }
    display(std::move(raised));
}

void KavoBannersModel::display(Toast raised) {
    // The old timer has to go first. If a toast shown at 0 s were replaced at 3 s, its timer would
    // still fire at 4 s and take the new one away after one second.
    toastTask_.cancel();
    KavoToastMessage shown{VornUUID::random(), {}, raised.symbol, raised.isWarning, std::nullopt, raised.revealFileURL};
    // Stored before word is called, because word takes the text from shown_.
    shown_ = std::move(raised);
    word(shown);
    toast.set(std::move(shown));
    toastTask_ = scheduler_.after(toastDuration, [this] { dismissToast(); });
}

void KavoBannersModel::dismissToast() {
    toastTask_.cancel();
    shown_.reset();
    toast.set(std::nullopt);
    tellNextWaiting();
}

// Does nothing while holding, which is what keeps the queue back when a toast is dismissed in that
// time.
void KavoBannersModel::tellNextWaiting() {
    if (holding_ || waiting_.empty()) return;
    auto next = std::move(waiting_.front());
    // Taken off the queue before it is displayed, so the queue is already right if displaying it
    // causes another toast.
    waiting_.pop_front();
    display(std::move(next));
}

// Requires shown_ to be set. An empty actionTitle function is not called and gives a toast without
// an action title.
void KavoBannersModel::word(KavoToastMessage& shown) const {
    const auto language = language_.get();
    shown.text = shown_->text(language);
    shown.actionTitle = shown_->actionTitle ? std::optional<std::string>(shown_->actionTitle(language)) : std::nullopt;
}

void KavoBannersModel::showDownloads(std::vector<KavoDownloadProgress> inFlight) {
    // Stored even while held back, so that the release publishes the latest list and not the one
    // from when holding began.
    inFlight_ = std::move(inFlight);
    if (!holding_) downloads.set(inFlight_);
}

void KavoBannersModel::holdWhatPagesCause(bool held) {
    if (held == holding_) return;
    // Set before anything is shown or dismissed, because tellNextWaiting reads it.
    holding_ = held;
    if (!held) {
        downloads.set(inFlight_);
        // A toast still on screen is left to finish; its dismissal then starts the queue.
        if (!shown_) tellNextWaiting();
        return;
    }
    downloads.set({});
    if (shown_ && shown_->waitsWhileHeld()) {
        // Goes to the front because it was being told before the others, and later gets its full
        // time again. The dismissal clears the moved-from shown_ and, with holding_ already true,
        // does not bring the toast straight back.
        waiting_.push_front(std::move(*shown_));
        dismissToast();
    }
}

// Files without a keptAs path are left out; that path is also what dismissKeptAsideFile finds an
// entry by.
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

// The given list replaces all earlier refused entries, while overtaken ones stay. From refused A
// and overtaken B, a call with C leaves C, then B; an empty list just clears the refused ones.
void KavoBannersModel::tellOfRefusedSaves(std::vector<KavoStoreSaveProblem> refused) {
    unsavedChanges.modify([&](std::vector<KavoStoreSaveProblem>& told) {
        std::erase_if(told, [](const auto& problem) { return problem.kind == KavoStoreSaveProblem::Kind::refused; });
        told.insert(told.begin(), refused.begin(), refused.end());
    });
}

void KavoBannersModel::tellOfOvertakenChanges(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return;
    unsavedChanges.modify([&](std::vector<KavoStoreSaveProblem>& told) {
        for (const auto& file : files) {
            const KavoStoreSaveProblem overtaken{KavoStoreSaveProblem::Kind::overtaken, file, 0};
            // A file overtaken twice is listed once. The comparison works because each such entry
            // is built with the same 0 as its last value, and dismissOvertakenChange must build it
            // the same way to find it.
            if (std::find(told.begin(), told.end(), overtaken) == told.end()) told.push_back(overtaken);
        }
    });
}

void KavoBannersModel::dismissOvertakenChange(const std::filesystem::path& file) {
    unsavedChanges.modify([&](std::vector<KavoStoreSaveProblem>& told) {
        std::erase(told, KavoStoreSaveProblem{KavoStoreSaveProblem::Kind::overtaken, file, 0});
    });
}

void KavoBannersModel::requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                             const std::string& sourceAgent) {
    const std::string trimmed(UnicodeText::trimmed(reason));
    // A reason of nothing but white space is ignored and leaves a banner already showing in place;
    // any other replaces it under a new id.
    if (trimmed.empty()) return;
    humanAttentionBanner.set(
        KavoHumanAttentionBanner{VornUUID::random(), serviceName, trimmed, sourceAgent, clock_.now()});
}

void KavoBannersModel::dismissHumanAttentionBanner() { humanAttentionBanner.set(std::nullopt); }

}  // namespace vorn
