#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// When the web view pool's pages load at start-up, and when a page counts as shown (the stage's loading sign
// stays until then). While loads are held, a page asked for waits; the release loads the first one asked for (the
// selected page) alone, and the others and the spell checker's dictionaries once it has painted, failed or lost its
// web process and its view has drawn a few frames, or at the end of the patience, so that their web processes do
// not compete with the page on screen. It decides; the pool makes the views and loads them. Main thread only.
class KavoPageLoadOrder {
public:
    // A page asked for while loads are held, and an address asked for since.
    struct HeldPage {
        KavoServiceInstance service;  // its id is the page's
        std::optional<std::string> address;
    };

    // What the pool carries out.
    struct Actions {
        // Makes the held page's view and starts its first load (announced through firstLoadStarts()).
        std::function<void(HeldPage page)> load;
        std::function<void()> startSpellChecking;
        // Runs `then` once the page's view has drawn `frames` more frames, from the main loop.
        std::function<void(const VornUUID& page, int frames, std::function<void()> then)> afterFrames;
        // The page has painted, or counts as shown without a paint.
        std::function<void(const VornUUID& page)> shown;
    };

    // How long the followers wait for the leading page by default.
    static constexpr std::chrono::seconds leaderPatience{4};
    // Frames the window draws of a leading page on screen after it settled, before the followers load.
    static constexpr int leaderFrames = 6;
    // How long a page with the bridge may take from the end of its load to its first paint; a heavy
    // page lays out and paints a few hundred milliseconds after it has loaded.
    static constexpr std::chrono::seconds paintPatience{2};

    KavoPageLoadOrder(Scheduler& scheduler, Actions actions);
    KavoPageLoadOrder(const KavoPageLoadOrder&) = delete;
    KavoPageLoadOrder& operator=(const KavoPageLoadOrder&) = delete;

    // Pages asked for from now on wait for release().
    void hold() { phase_ = Phase::held; }
    void release(std::chrono::milliseconds patience = leaderPatience);
    // Whether a page asked for now may load at once; if not, it is held behind those asked for before.
    bool admit(const KavoServiceInstance& service);
    bool isHeld(const VornUUID& page) const;
    // In the order they were asked for.
    std::vector<VornUUID> heldPages() const;
    // A held page loads `address` instead when released; false when the page is not held.
    bool redirectHeld(const VornUUID& page, const std::string& address);
    // A held page goes without loading; false when it was not held.
    bool dropHeld(const VornUUID& page);
    // The pool is going: nothing held loads any more.
    void abandon();

    // What a page's view reports, from its first load on.
    void firstLoadStarts();
    void pageLoaded(const VornUUID& page, bool reportsPaint);
    void pagePainted(const VornUUID& page);
    void pageFailed(const VornUUID& page) { leaderSettled(page); }
    void webProcessEnded(const VornUUID& page) { leaderSettled(page); }
    // The page's view goes: a leading page lets the followers load at once.
    void viewGoes(const VornUUID& page);

private:
    // All pages load; none yet; or only the leading one.
    enum class Phase { loading, held, leading };

    void leaderSettled(const VornUUID& page);
    void releaseFollowers();
    void startSpellCheckingOnce();

    Scheduler& scheduler_;
    Actions actions_;
    Phase phase_ = Phase::loading;
    std::vector<HeldPage> held_;
    std::optional<VornUUID> leader_;
    bool followersQueued_ = false;
    TimerHandle patience_;
    bool spellCheckingStarted_ = false;
    std::set<VornUUID> shown_;
    // From the end of a page's load until its first paint: a page that never paints counts as shown when it ends.
    std::map<VornUUID, TimerHandle> paintWaits_;
};

}  // namespace vorn
