/*
 * Feeds badge plans to the renderer and compares the complete list of updates that reach a
 * recording launcher. Since the whole list is compared, an update too many fails a test just as a
 * missing one does.
 */
#include "app/ViewModels/KavoDockBadgeRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using vorn::KavoDockBadgePlan;

// Keeps each update in order. A count of nullopt means that no number is shown, which is different
// from showing 0.
struct RecordingLauncher final : vorn::KavoLauncherBadge {
    struct Update {
        std::optional<std::int64_t> count;
        bool urgent;
        bool operator==(const Update&) const = default;
    };
    std::vector<Update> updates;
    void update(std::optional<std::int64_t> count, bool urgent) override { updates.push_back({count, urgent}); }
};

KavoDockBadgePlan plan(std::int64_t total, bool dot = false, bool dnd = false) {
    KavoDockBadgePlan p;
    p.totalUnreadCount = total;
    p.hasAnyActivityDot = dot;
    p.doNotDisturb = dnd;
    return p;
}

TEST(KavoDockBadgeRendererTest, SendsTheTotalOnlyWhenThePlanChanged) {
    auto launcher = std::make_shared<RecordingLauncher>();
    vorn::KavoDockBadgeRenderer renderer(launcher);
    renderer.apply(plan(3));
    renderer.apply(plan(3));
    renderer.apply(plan(0, true));   // a dot alone shows no count
    // The count stays hidden, but the plan differs in doNotDisturb, so an update is still sent:
    // plans are compared, not the visible result.
    renderer.apply(plan(0, true, true));
    // The launcher receives the full 120; the renderer does not shorten it.
    renderer.apply(plan(120));
    using U = RecordingLauncher::Update;
    EXPECT_EQ(launcher->updates,
              (std::vector<U>{{3, false}, {std::nullopt, false}, {std::nullopt, false}, {120, false}}));
}

TEST(KavoDockBadgeRendererTest, AttentionLastsUntilEndedAndResetClearsEverything) {
    auto launcher = std::make_shared<RecordingLauncher>();
    vorn::KavoDockBadgeRenderer renderer(launcher);
    renderer.apply(plan(2));
    // Sends the last count again, now urgent: {2, true}. The flag then stays on for the next plan,
    // {4, true}, until the request is ended.
    renderer.requestAttention();
    renderer.apply(plan(4));
    renderer.endAttentionRequest();
    renderer.endAttentionRequest();  // nothing to end
    renderer.reset();
    renderer.apply(plan(4));  // forgotten by the reset: shown again
    using U = RecordingLauncher::Update;
    EXPECT_EQ(launcher->updates, (std::vector<U>{{2, false}, {2, true}, {4, true}, {4, false}, {std::nullopt, false},
                                                 {4, false}}));
}

}  // namespace
