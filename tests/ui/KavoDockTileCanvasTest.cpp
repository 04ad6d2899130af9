#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>

#include "app/App/KavoDockBadgeRenderer.hpp"
#include "app/App/KavoDockTileCanvas.hpp"
#include "app/Interfaces/KavoLauncherBadge.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;

namespace {

struct Pixel {
    int r, g, b, a;
};

// Un-premultiplied colour of one pixel of an ARGB32 image.
Pixel sample(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
    const auto* row = image->get_data() + y * image->get_stride();
    const auto* p = reinterpret_cast<const std::uint32_t*>(row) + x;
    const int a = (*p >> 24) & 0xFF;
    auto channel = [a](int premultiplied) { return a == 0 ? 0 : premultiplied * 255 / a; };
    return {channel((*p >> 16) & 0xFF), channel((*p >> 8) & 0xFF), channel(*p & 0xFF), a};
}

KavoDockBadgeItem badge(const std::string& label, std::uint32_t accent) {
    KavoDockBadgeItem item;
    item.label = label;
    item.accentHex = accent;
    item.count = 1;
    return item;
}

KavoDockBadgePlan colouredPlan(std::vector<KavoDockBadgeItem> badges, bool doNotDisturb = false) {
    KavoDockBadgePlan plan;
    plan.badges = std::move(badges);
    plan.totalUnreadCount = static_cast<std::int64_t>(plan.badges.size());
    plan.doNotDisturb = doNotDisturb;
    plan.usesColoredPerServiceBadges = true;
    return plan;
}

void runPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void keep(const Cairo::RefPtr<Cairo::ImageSurface>& image, const std::string& name) {
    const auto dir = test::binaryDirectory() / "tests" / "artefacts";
    std::filesystem::create_directories(dir);
    image->write_to_png((dir / name).string());
}

class RecordingLauncher : public KavoLauncherBadge {
public:
    void update(std::optional<std::int64_t> count, bool urgent) override { calls.push_back({count, urgent}); }
    std::vector<std::pair<std::optional<std::int64_t>, bool>> calls;
};

}  // namespace

TEST(KavoDockTileCanvas, FourPillsTakeTheCornersInTheirAccentColours) {
    const auto image =
        KavoDockTileCanvas::render(colouredPlan({badge("7", 0xFF0000), badge("3", 0x00C000), badge("2", 0x0000FF),
                                                 badge("+5", 0x38E8FF), badge("9", 0xFFFF00)}));
    keep(image, "dock-tile-four-pills.png");
    ASSERT_EQ(image->get_width(), 128);
    // Sampled a few pixels inside each pill's left end: past the rim, short of the label.
    const struct {
        int x, y;
        int r, g, b;
    } corners[] = {{99, 20, 255, 0, 0}, {99, 107, 0, 192, 0}, {11, 20, 0, 0, 255}, {11, 107, 56, 232, 255}};
    for (const auto& c : corners) {
        const auto p = sample(image, c.x, c.y);
        EXPECT_NEAR(p.r, c.r, 40) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.g, 40) << c.x << "," << c.y;
        EXPECT_NEAR(p.b, c.b, 40) << c.x << "," << c.y;
    }
}

TEST(KavoDockTileCanvas, OneBadgeIsALargerCircleAndDoNotDisturbAloneShowsTheSeal) {
    const auto single = KavoDockTileCanvas::render(colouredPlan({badge("4", 0xFF0000)}));
    keep(single, "dock-tile-one-pill.png");
    // A 31-pixel circle in the top-right corner (x 90...121): red left of its label, the icon beyond.
    const auto centre = sample(single, 95, 23);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(sample(single, 128 - 7 - 31 - 3, 22).r, 120);

    const auto seal = KavoDockTileCanvas::render(colouredPlan({}, true));
    keep(seal, "dock-tile-do-not-disturb.png");
    const auto rim = sample(seal, 107, 93);  // the top of the seal's white rim
    EXPECT_GT(rim.r, 200);
    EXPECT_GT(rim.g, 200);
    const auto sealBody = sample(seal, 97, 107);  // left of the moon
    EXPECT_NEAR(sealBody.r, 36, 25);              // 0.14 of 255
    EXPECT_NEAR(sealBody.b, 71, 25);              // 0.28 of 255
}

TEST(KavoDockBadgeRenderer, SendsTheLastCountOfAMainLoopTurnOnceAndKeepsTheTileOnlyForColouredPlans) {
    auto launcher = std::make_shared<RecordingLauncher>();
    KavoDockBadgeRenderer renderer(launcher);
    KavoDockBadgePlan plain;
    plain.totalUnreadCount = 120;
    renderer.apply(plain);
    renderer.apply(plain);
    EXPECT_TRUE(launcher->calls.empty()) << "sent before the main loop's turn";
    runPending();
    ASSERT_EQ(launcher->calls.size(), 1u);
    EXPECT_EQ(launcher->calls[0].first, 120);
    EXPECT_FALSE(renderer.tileImage());

    // Two counts within one turn: only the last reaches the launcher.
    plain.totalUnreadCount = 121;
    renderer.apply(plain);
    renderer.apply(colouredPlan({badge("2", 0xFF0000)}));
    ASSERT_TRUE(renderer.tileImage());
    EXPECT_GT(sample(renderer.tileImage(), 95, 23).r, 200);
    runPending();
    ASSERT_EQ(launcher->calls.size(), 2u);
    EXPECT_EQ(launcher->calls.back().first, 1);
    // The tile follows the plan applied last, never one drawn before it; the launcher's count
    // stays the same, so it hears nothing.
    renderer.apply(colouredPlan({badge("2", 0x0000FF)}));
    ASSERT_TRUE(renderer.tileImage());
    EXPECT_GT(sample(renderer.tileImage(), 95, 23).b, 200);
    EXPECT_LT(sample(renderer.tileImage(), 95, 23).r, 60);
    runPending();
    EXPECT_EQ(launcher->calls.size(), 2u);

    renderer.requestAttention();
    runPending();
    EXPECT_TRUE(launcher->calls.back().second);
    renderer.endAttentionRequest();
    runPending();
    EXPECT_FALSE(launcher->calls.back().second);

    // At once, as the application may exit right after.
    renderer.reset();
    EXPECT_FALSE(renderer.tileImage());
    EXPECT_EQ(launcher->calls.back().first, std::nullopt);
    const auto before = launcher->calls.size();
    renderer.apply(plain);  // after a reset the same plan is sent again
    runPending();
    EXPECT_EQ(launcher->calls.size(), before + 1);
}
