#include "core/Services/KavoPageLoadOrder.hpp"

#include <algorithm>
#include <utility>

namespace vorn {

KavoPageLoadOrder::KavoPageLoadOrder(Scheduler& scheduler, Actions actions)
    : scheduler_(scheduler), actions_(std::move(actions)) {}

void KavoPageLoadOrder::release(std::chrono::milliseconds patience) {
    if (phase_ != Phase::held) return;
    if (held_.empty()) {
        phase_ = Phase::loading;
        return;
    }
    phase_ = Phase::leading;
    leader_ = held_.front().service.id;
    patience_ = scheduler_.after(patience, [this] { releaseFollowers(); });
    auto leader = std::move(held_.front());
    held_.erase(held_.begin());
    actions_.load(std::move(leader));
}

bool KavoPageLoadOrder::admit(const KavoServiceInstance& service) {
    if (phase_ == Phase::loading) return true;
    held_.push_back({service, std::nullopt});
    return false;
}

bool KavoPageLoadOrder::isHeld(const VornUUID& page) const {
    return std::ranges::any_of(held_, [&](const HeldPage& held) { return held.service.id == page; });
}

std::vector<VornUUID> KavoPageLoadOrder::heldPages() const {
    std::vector<VornUUID> pages;
    for (const auto& held : held_) pages.push_back(held.service.id);
    return pages;
}

bool KavoPageLoadOrder::redirectHeld(const VornUUID& page, const std::string& address) {
    auto held = std::ranges::find_if(held_, [&](const HeldPage& h) { return h.service.id == page; });
    if (held == held_.end()) return false;
    held->address = address;
    return true;
}

bool KavoPageLoadOrder::dropHeld(const VornUUID& page) {
    return std::erase_if(held_, [&](const HeldPage& held) { return held.service.id == page; }) > 0;
}

void KavoPageLoadOrder::abandon() {
    leader_.reset();
    patience_.cancel();
}

void KavoPageLoadOrder::firstLoadStarts() {
    // The dictionaries load after the leading page has its web process and its first load.
    if (phase_ == Phase::loading) startSpellCheckingOnce();
}

void KavoPageLoadOrder::pageLoaded(const VornUUID& page, bool reportsPaint) {
    // Until its first paint the view is blank: the loading sign stays, and the pages held behind the leading one
    // wait. A page without the bridge cannot report its paint and counts as shown once it has loaded, one with
    // nothing to paint after a while.
    if (!reportsPaint) {
        pagePainted(page);
    } else if (!shown_.contains(page) && !paintWaits_.contains(page)) {
        paintWaits_[page] = scheduler_.after(paintPatience, [this, page] { pagePainted(page); });
    }
}

void KavoPageLoadOrder::pagePainted(const VornUUID& page) {
    if (!shown_.insert(page).second) return;
    paintWaits_.erase(page);
    leaderSettled(page);
    actions_.shown(page);
}

void KavoPageLoadOrder::viewGoes(const VornUUID& page) {
    if (page == leader_) releaseFollowers();
    shown_.erase(page);
    paintWaits_.erase(page);
}

// The followers' views and the dictionaries hold the main thread for a while: a leading page on screen first gets
// the frames that bring its painted content to the window.
void KavoPageLoadOrder::leaderSettled(const VornUUID& page) {
    if (phase_ != Phase::leading || page != leader_ || std::exchange(followersQueued_, true)) return;
    // Also when the view goes first; its going released the followers already.
    actions_.afterFrames(page, leaderFrames, [this] { releaseFollowers(); });
}

void KavoPageLoadOrder::releaseFollowers() {
    if (phase_ != Phase::leading) return;
    phase_ = Phase::loading;
    leader_.reset();
    followersQueued_ = false;
    patience_.cancel();
    startSpellCheckingOnce();
    // A load may report back at once, and the pool's delegate may then wake or put pages to sleep: each held page
    // is taken out before its view is made.
    while (!held_.empty()) {
        auto held = std::move(held_.front());
        held_.erase(held_.begin());
        actions_.load(std::move(held));
    }
}

void KavoPageLoadOrder::startSpellCheckingOnce() {
    if (!std::exchange(spellCheckingStarted_, true)) actions_.startSpellChecking();
}

}  // namespace vorn
