/*
 * Checks the order in which pages load at start-up: the first held page leads alone, the others
 * and the spell-checking dictionaries follow once it has settled or taken too long. LoadOrderRun
 * stands in for the pool: it turns text steps into calls on KavoPageLoadOrder and logs each action
 * the order asks for. Its scheduler runs on a manual clock, and frame callbacks wait until a
 * "frames" step, so nothing depends on real time. Each table row names its steps, the expected log
 * and the pages still held at the end.
 */
#include "core/Services/KavoPageLoadOrder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"

namespace vorn {
namespace {

// Plays a start-up as steps of the pool and its pages ("hold", "ask A", "release", "painted A", "frames",
// "wait 4000", ...) and writes down what the order asks the pool to do: "load A", "spell", "frames A", "shown A".
class LoadOrderRun {
public:
    // actions() runs while order_ is being built, so it only packs lambdas that capture this and
    // touches no state itself.
    LoadOrderRun() : order_(scheduler_, actions()) {}

    // Steps run strictly in sequence, and an unknown verb fails the test instead of being skipped,
    // so a typing error in a table cannot pass unnoticed.
    void play(const std::vector<std::string>& steps) {
        for (const auto& step : steps) {
            std::istringstream words(step);
            std::string verb, name, argument;
            words >> verb >> name >> argument;
            // For "wait" the second word is a number of milliseconds, not a page, so it must not
            // be given an id. Steps without a name get a default id that their calls do not use.
            const auto page = verb == "wait" || name.empty() ? VornUUID() : idOf(name);
            if (verb == "hold")
                order_.hold();
            else if (verb == "release")
                order_.release();
            else if (verb == "abandon")
                order_.abandon();
            else if (verb == "wait")
                scheduler_.advance(std::chrono::milliseconds(std::stoi(name)));
            else if (verb == "frames")
                for (auto& then : std::exchange(frameWaits_, {})) then();
            else if (verb == "ask")
                ask(page);
            else if (verb == "go")
                order_.redirectHeld(page, argument);
            else if (verb == "sleep")
                sleep(page);
            else if (verb == "loaded")
                order_.pageLoaded(page, true);
            else if (verb == "loaded-without-bridge")
                order_.pageLoaded(page, false);
            else if (verb == "painted")
                order_.pagePainted(page);
            else if (verb == "failed")
                order_.pageFailed(page);
            else if (verb == "crashed")
                order_.webProcessEnded(page);
            else
                ADD_FAILURE() << "no such step: " << step;
        }
    }
    const std::vector<std::string>& log() const { return log_; }
    // Joins the held pages in the order the class reports them, so "B C" also checks their
    // sequence.
    std::string held() const {
        std::string names;
        for (const auto& page : order_.heldPages()) names += (names.empty() ? "" : " ") + nameOf(page);
        return names;
    }

private:
    KavoPageLoadOrder::Actions actions() {
        // An address is present only when a held page was redirected; without one, the log line is
        // a plain "load A".
        return {
            .load = [this](KavoPageLoadOrder::HeldPage page) { startLoad(page.service.id, page.address.value_or("")); },
            .startSpellChecking = [this] { log_.push_back("spell"); },
            .afterFrames =
                [this](const VornUUID& page, int frames, std::function<void()> then) {
                    // The number of frames is left to the class; the run only requires that it
                    // waits for at least one.
                    EXPECT_GT(frames, 0);
                    log_.push_back("frames " + nameOf(page));
                    frameWaits_.push_back(std::move(then));
                },
            .shown = [this](const VornUUID& page) { log_.push_back("shown " + nameOf(page)); },
        };
    }
    // The pool asked for a page: with loads open it makes the view and loads at once.
    void ask(const VornUUID& page) {
        KavoServiceInstance service;
        service.id = page;
        // When admit() returns false the page is held, and its load comes later through the load
        // action. Both ways end in startLoad, so the log looks the same.
        if (order_.admit(service)) startLoad(page, "");
    }
    // The pool puts a page to sleep: a held one goes without loading, a view goes.
    void sleep(const VornUUID& page) {
        // dropHeld() returns false for a page that is not held, and only then is there a view to
        // report as gone.
        if (!order_.dropHeld(page)) order_.viewGoes(page);
    }
    void startLoad(const VornUUID& page, const std::string& address) {
        // Must come before the log entry: this call can start the dictionaries, which is why
        // "spell" precedes "load A" when nothing is held.
        order_.firstLoadStarts();
        log_.push_back("load " + nameOf(page) + (address.empty() ? "" : " at " + address));
    }
    // try_emplace keeps the id from the first use of a name, so "A" means the same page throughout
    // a run.
    VornUUID idOf(const std::string& name) { return ids_.try_emplace(name, VornUUID::random()).first->second; }
    std::string nameOf(const VornUUID& page) const {
        for (const auto& [name, id] : ids_)
            if (id == page) return name;
        return "?";
    }

    // The order of these members matters: the scheduler refers to the clock, and order_ refers to
    // the scheduler and to the log, names and frame waits through its actions. Being last, order_
    // is built after them and destroyed before them.
    test::ManualClock clock_;
    test::ManualScheduler scheduler_{clock_};
    std::map<std::string, VornUUID> ids_;
    std::vector<std::string> log_;
    // Callbacks held back until a "frames" step, which swaps in an empty list before running them,
    // so a callback that asks for more frames does not change the list being walked.
    std::vector<std::function<void()>> frameWaits_;
    KavoPageLoadOrder order_;
};

struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> asked;  // of the pool, in order
    // Empty by default, so a row that leaves it out still checks that no page remains held.
    const char* held = "";
};

void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each row, so ids, clock and log start afresh.
        LoadOrderRun run;
        run.play(c.steps);
        EXPECT_EQ(run.log(), c.asked);
        EXPECT_EQ(run.held(), c.held);
    }
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Three pages asked for while loads are held, A first, and the release; then `then`.
std::vector<std::string> released(const std::vector<std::string>& then = {}) {
    return joined({"hold", "ask A", "ask B", "ask C", "release"}, then);
}

// After a release the leader's "load A" comes without "spell", because the dictionaries wait along
// with the followers. A page asked for in that time joins the end of the queue, giving "B C D".
// Without a hold there is no leader, and the dictionaries start with the first load.
TEST(KavoPageLoadOrder, HeldPagesWaitAndTheFirstAskedForLoadsAloneAtTheRelease) {
    check({
        {"unheld pages load at once, the dictionaries with the first",
         {"ask A", "ask B"},
         {"spell", "load A", "load B"}},
        {"held pages wait for the release", {"hold", "ask A", "ask B"}, {}, "A B"},
        {"the first asked for leads alone", released(), {"load A"}, "B C"},
        {"a page asked for while the leader loads waits behind the held ones",
         released({"ask D"}),
         {"load A"},
         "B C D"},
        {"a newer address on a held page wins",
         {"hold", "ask A", "go A http://127.0.0.1/newer", "go A http://127.0.0.1/newest", "release"},
         {"load A at http://127.0.0.1/newest"}},
        {"a held page put to sleep never loads, and the next one asked for leads",
         {"hold", "ask A", "ask B", "sleep A", "release"},
         {"load B"}},
        {"a release with nothing held opens the loads", {"hold", "release", "ask A"}, {"spell", "load A"}},
        {"a release without a hold changes nothing", {"ask A", "release", "ask B"}, {"spell", "load A", "load B"}},
        {"a second release loads no other page", released({"release"}), {"load A"}, "B C"},
    });
}

TEST(KavoPageLoadOrder, TheFollowersLoadAfterTheLeadersFramesOnceItHasPaintedFailedOrCrashed) {
    // The dictionaries come before the followers, which then load in the order they were asked
    // for.
    const std::vector<std::string> followers = {"spell", "load B", "load C"};
    // In the first row the release loads A, the paint logs "frames A" and "shown A", and only the
    // "frames" step lets the followers go. A failure or a crash waits for frames as well but logs
    // no "shown". If the leader goes to sleep there are no frames worth waiting for, and a frame
    // callback still pending must not load the followers again. After "abandon" even 60 seconds,
    // far beyond the patience, release nothing.
    check({
        {"painted: its frames first, then the dictionaries and the others in the order asked",
         released({"painted A", "frames"}), joined({"load A", "frames A", "shown A"}, followers)},
        {"painted, frames not yet drawn", released({"painted A"}), {"load A", "frames A", "shown A"}, "B C"},
        {"failed: no paint to report", released({"failed A", "frames"}), joined({"load A", "frames A"}, followers)},
        {"its web process ended", released({"crashed A", "frames"}), joined({"load A", "frames A"}, followers)},
        {"loaded without painting: after the paint's patience", released({"loaded A", "wait 2000", "frames"}),
         joined({"load A", "frames A", "shown A"}, followers)},
        {"settled twice: its frames are waited for once", released({"failed A", "crashed A", "painted A", "frames"}),
         joined({"load A", "frames A", "shown A"}, followers)},
        {"another page settling releases nothing",
         {"ask Z", "hold", "ask A", "ask B", "release", "painted Z", "failed Z", "crashed Z"},
         {"spell", "load Z", "load A", "shown Z"},
         "B"},
        {"put to sleep: the others load at once", released({"sleep A"}), joined({"load A"}, followers)},
        {"the frames after a sleep load nothing twice", released({"painted A", "sleep A", "frames"}),
         joined({"load A", "frames A", "shown A"}, followers)},
        {"alone: the dictionaries still wait for it",
         {"hold", "ask A", "release", "painted A", "frames"},
         {"load A", "frames A", "shown A", "spell"}},
        {"once released, a page asked for loads at once",
         {"hold", "ask A", "release", "painted A", "frames", "ask B"},
         {"load A", "frames A", "shown A", "spell", "load B"}},
        {"the pool going: nothing held loads", released({"abandon", "sleep A", "wait 60000"}), {"load A"}, "B C"},
    });
}

TEST(KavoPageLoadOrder, ThePatienceLoadsTheFollowersWhenTheLeaderTakesTooLong) {
    // The patience is 4000 ms from the release, and the manual clock lets 3999 and 4000 be told
    // apart. Once it has run out the followers are already loading, so a late paint logs "shown A"
    // but asks for no frames.
    check({
        {"not before it ends", released({"wait 3999"}), {"load A"}, "B C"},
        {"at its end", released({"wait 4000"}), {"load A", "spell", "load B", "load C"}},
        {"a paint after it only shows the page",
         released({"wait 4000", "painted A", "frames"}),
         {"load A", "spell", "load B", "load C", "shown A"}},
    });
}

// Until a page counts as shown the stage keeps the loading sign over it.
TEST(KavoPageLoadOrder, APageCountsAsShownAtItsFirstPaintOrWhenItCannotReportOne) {
    // A page that ends its load without painting has 2000 ms left before it counts as shown. Two
    // load ends 1000 ms apart reach that limit 1000 ms after the second, so the later one must not
    // restart the wait. Sleep cancels the wait and forgets that the page was shown, so a new view
    // can report it once more. The dictionaries are not started again: the last row logs "spell"
    // once for two loads.
    check({
        {"at its first paint, once",
         {"ask A", "painted A", "loaded A", "painted A", "wait 2000"},
         {"spell", "load A", "shown A"}},
        {"without the bridge, when its load ends",
         {"ask A", "loaded-without-bridge A"},
         {"spell", "load A", "shown A"}},
        {"loaded and not painted: not before the paint's patience",
         {"ask A", "loaded A", "wait 1999"},
         {"spell", "load A"}},
        {"loaded and not painted: at the paint's patience",
         {"ask A", "loaded A", "wait 2000"},
         {"spell", "load A", "shown A"}},
        {"the patience counts from the first load's end",
         {"ask A", "loaded A", "wait 1000", "loaded A", "wait 1000"},
         {"spell", "load A", "shown A"}},
        {"a failed load is not shown: the error card takes the sign's place",
         {"ask A", "failed A", "wait 60000"},
         {"spell", "load A"}},
        {"a page put to sleep while waiting is never shown",
         {"ask A", "loaded A", "sleep A", "wait 60000"},
         {"spell", "load A"}},
        {"a view made again is shown again",
         {"ask A", "painted A", "sleep A", "ask A", "painted A"},
         {"spell", "load A", "shown A", "load A", "shown A"}},
    });
}

}  // namespace
}  // namespace vorn
