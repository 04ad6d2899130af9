/*
 * Checks the decisions behind the suite's panels without building a widget: which quick actions
 * appear, which colour and text a state gets, how wide a bar is filled and how many columns fit.
 * Each test fills a plain status struct and passes it to static functions, so a result depends on
 * the arguments alone. Several tests change one field at a time on the same struct, which makes
 * the order of their lines matter and shows which rule wins when two apply.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Design/VornAdaptiveGrid.hpp"
#include "kit/Design/VornCapsuleBar.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornOffloadProgressBanner.hpp"
#include "kit/Design/VornSuiteQuickActions.hpp"
#include "kit/Design/VornVirtualMemoryGaugeCard.hpp"
#include "kit/Design/VornVirtualMemoryHeaderPill.hpp"

using namespace vorn;
using A = VornSuiteApp;
using K = VornSuiteCommandKind;
using T = VornGlassTokens;

namespace {

constexpr VornColor violet = VornColor::fromHex(0xA98BFF, 1), cyan = VornColor::fromHex(0x38E8FF, 1);

// Reduces the chips to their kinds, so that one comparison covers both the selection and its
// order.
std::vector<K> kinds(const std::vector<VornSuiteQuickAction>& chips) {
    std::vector<K> out;
    for (const auto& chip : chips) out.push_back(chip.kind);
    return out;
}

TEST(VornSuiteQuickActions, ChipsFollowTheHostAvailabilityCountsAndLayout) {
    const auto all = [](A) { return true; };
    VornVirtualMemorySummary frozen{.frozenAppCount = 1};
    SkarnLiveStatus skarn;
    skarn.problematicCount = 3;
    // The host here is none of the three apps that offer chips, so the full set appears. With
    // brevik as host below, its own chips drop out, and the compact layout also leaves out the
    // analytics and thermals chips.
    const auto studio = VornSuiteQuickActions::chips(A::vornKavo, frozen, skarn, VornLanguage::en, false, all);
    EXPECT_EQ(kinds(studio),
              (std::vector<K>{K::brevikSmartOffload, K::brevikThawAll, K::brevikOpenDiskLab, K::skarnAllFrozen,
                              K::skarnOpenCrosshair, K::skarnToggleQuickHUD, K::skarnOpenAnalytics24h,
                              K::tandroToggleHUD, K::tandroOpenThermalsPower}));
    EXPECT_EQ(studio[1].title, "Thaw Apps (1)");
    // The class is a C string, so its text has to be compared; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(studio[1].tintClass, "vorn-warning");
    EXPECT_FALSE(studio[1].emphasized);
    EXPECT_EQ(studio[3].title, "Kill Frozen (3)");
    EXPECT_TRUE(studio[3].emphasized);

    const auto compact =
        VornSuiteQuickActions::chips(A::brevik, std::nullopt, std::nullopt, VornLanguage::tr, true, all);
    EXPECT_EQ(kinds(compact),
              (std::vector<K>{K::skarnAllFrozen, K::skarnOpenCrosshair, K::skarnToggleQuickHUD, K::tandroToggleHUD}));
    // Without a status the title carries no count and the chip loses its emphasis.
    EXPECT_EQ(compact[0].title, "Donmuşları Öldür");
    EXPECT_FALSE(compact[0].emphasized);

    const auto onlyTandro = [](A app) { return app == A::tandro; };
    EXPECT_EQ(VornSuiteQuickActions::chips(A::vornKavo, {}, {}, VornLanguage::en, true, onlyTandro).size(), 1u);
    // The only available app is the host itself, and a host gets no chips for its own commands, so
    // nothing is left.
    EXPECT_TRUE(VornSuiteQuickActions::chips(A::tandro, {}, {}, VornLanguage::en, false, onlyTandro).empty());
}

TEST(VornOffloadProgressBanner, AccentPercentageAndStepStates) {
    BrevikOffloadLiveProgress p;
    p.isRunning = true;
    p.stepIndex = 2;
    p.totalSteps = 4;
    p.livePressure = "warning";
    EXPECT_EQ(VornOffloadProgressBanner::accentColor(p), T::warning);
    p.livePressure = "Critical";  // letter case matters
    EXPECT_EQ(VornOffloadProgressBanner::accentColor(p), violet);
    p.livePressure = "critical";
    EXPECT_EQ(VornOffloadProgressBanner::accentColor(p), T::danger);

    using S = VornOffloadProgressBanner::StepState;
    // Captures p by reference, so each call sees the changes made to it since the last one.
    auto states = [&] {
        std::vector<S> out;
        for (int step = 1; step <= 4; ++step) out.push_back(VornOffloadProgressBanner::stepState(p, step));
        return out;
    };
    EXPECT_EQ(states(), (std::vector<S>{S::done, S::active, S::pending, S::pending}));
    // The index may lie outside the four steps: past the end they are all done, and at 0 they are
    // all pending.
    p.stepIndex = 5;
    EXPECT_EQ(states(), (std::vector<S>{S::done, S::done, S::done, S::done}));
    p.stepIndex = 0;
    EXPECT_EQ(states(), (std::vector<S>{S::pending, S::pending, S::pending, S::pending}));
    p.stepIndex = 3;
    // The pressure is still "critical" and isRunning still true, yet the finished summary wins:
    // the accent turns to success. Step 4 counts as done although the index stopped at 3, and the
    // step at the index gets a state of its own.
    p.isCompletedSummary = true;
    EXPECT_EQ(VornOffloadProgressBanner::accentColor(p), T::success);
    EXPECT_EQ(states(), (std::vector<S>{S::done, S::done, S::doneWhileActive, S::done}));

    // Rounds to the nearest whole percent, with 12.5 going up to 13. A share above one is not
    // capped, and a value that is not finite becomes 0.
    for (const auto& [fraction, percent] : std::vector<std::pair<double, std::int64_t>>{
             {0.37, 37}, {0.125, 13}, {0.004, 0}, {1.5, 150}, {NAN, 0}, {INFINITY, 0}})
        EXPECT_EQ(VornOffloadProgressBanner::percentage(fraction), percent) << fraction;
    // A tiny share still shows; none shows nothing.
    EXPECT_EQ(VornCapsuleBar::fillWidth(0.004, 300, 6), 6);
    EXPECT_EQ(VornCapsuleBar::fillWidth(0, 300, 6), 0);
    EXPECT_EQ(VornCapsuleBar::fillWidth(0.001, 300, 4), 4);
    // Unlike the percentage, the bar is capped at its full width. The third argument is the least
    // width for a share above zero: 0.001 * 300 = 0.3 becomes 4.
    EXPECT_EQ(VornCapsuleBar::fillWidth(1.7, 300, 4), 300);
}

TEST(VornVirtualMemoryPanels, TintsTitlesAndFigures) {
    const VornVirtualMemorySummary nothing;
    // Designated initializers must follow the order in which the struct declares its fields, so
    // reordering those fields breaks these lines.
    const VornVirtualMemorySummary swapInUse{.swapTotalBytes = 2'000'000'000, .swapUsedBytes = 1'200'000'000};
    VornVirtualMemorySummary ramDisk{.mountedRAMDiskCount = 1, .ramDiskTotalBytes = 2'000'000'000};
    ramDisk.pressureLevel = "warning";

    EXPECT_EQ(VornVirtualMemoryHeaderPill::tint(nothing), cyan);
    EXPECT_EQ(VornVirtualMemoryHeaderPill::title(nothing, VornLanguage::en), "VM ON");
    EXPECT_EQ(VornVirtualMemoryHeaderPill::title(nothing, VornLanguage::tr), "Sanal Bellek ON");
    EXPECT_EQ(VornVirtualMemoryHeaderPill::title(swapInUse, VornLanguage::en), "VM: Swap 1.20 GB");
    auto warned = swapInUse;
    warned.pressureLevel = "warning";
    EXPECT_EQ(VornVirtualMemoryHeaderPill::tint(warned), T::warning);  // swap is no expansion
    // This summary is at "warning" too, but a mounted RAM disk outranks that level. Only
    // "critical", set next, outranks the disk.
    EXPECT_EQ(VornVirtualMemoryHeaderPill::tint(ramDisk), violet);
    ramDisk.pressureLevel = "critical";
    EXPECT_EQ(VornVirtualMemoryHeaderPill::tint(ramDisk), T::danger);

    // The card has no rule of its own for "warning".
    EXPECT_EQ(VornVirtualMemoryGaugeCard::statusColor(nothing), T::success);
    EXPECT_EQ(VornVirtualMemoryGaugeCard::statusColor(warned), cyan);
    EXPECT_EQ(VornVirtualMemoryGaugeCard::statusColor(ramDisk), T::danger);
    EXPECT_EQ(VornVirtualMemoryGaugeCard::virtualGaugeText(nothing, VornLanguage::en), "0 B (Standby)");
    EXPECT_EQ(VornVirtualMemoryGaugeCard::virtualGaugeText(swapInUse, VornLanguage::en), "1.20 GB / 2.00 GB (60%)");

    const auto idle = VornVirtualMemoryGaugeCard::figures(nothing, VornLanguage::en);
    EXPECT_EQ(idle[0].value, "0 B / 0 B");
    EXPECT_FALSE(idle[0].detail);
    EXPECT_EQ(idle[1].value, "Off");
    EXPECT_EQ(idle[3].value, "0 frozen");
    EXPECT_STREQ(idle[3].colourClass, "vorn-text-muted");

    // One byte used of four gives the 25% below, and the encrypted flag adds the cipher's name to
    // the same detail.
    VornVirtualMemorySummary busy{.swapTotalBytes = 4, .swapUsedBytes = 1, .swapFileCount = 2, .swapEncrypted = true};
    busy.frozenAppCount = 2;
    busy.mountedRAMDiskCount = 1;
    busy.ramDiskTotalBytes = 1'000'000'000;
    busy.ramDiskNames = {"R1"};
    busy.reclaimedFromFrozenBytes = 5'000;
    const auto figures = VornVirtualMemoryGaugeCard::figures(busy, VornLanguage::en);
    EXPECT_EQ(figures[0].label, "Linux Swap (2)");
    EXPECT_EQ(figures[0].detail, "25% • AES-XTS");
    EXPECT_STREQ(figures[0].colourClass, "vorn-accent-cyan");
    // With a RAM disk mounted the figure shows its size in place of the frozen count. Sizes are
    // decimal: 1'000'000'000 bytes are 1.00 GB and 5'000 bytes 5.0 KB.
    EXPECT_EQ(figures[3].value, "1.00 GB");
    EXPECT_EQ(figures[3].detail, "↓ 5.0 KB");  // the reclaimed size wins over the disk names
    EXPECT_STREQ(figures[3].colourClass, "vorn-warning");
}

TEST(VornAdaptiveGrid, ColumnsThatFitTheMinimumWidth) {
    // A column takes its minimum width plus one gap, and the last one needs no gap: (534 + 14) /
    // (260 + 14) is exactly 2, while 533 falls just short and gives 1. A width below the minimum
    // still gets one column.
    const std::tuple<double, double, double, int> cases[] = {
        {534, 260, 14, 2}, {533, 260, 14, 1}, {100, 260, 14, 1}, {644, 155, 8, 4}, {640, 155, 8, 3}};
    for (const auto& [width, minimum, spacing, columns] : cases)
        EXPECT_EQ(VornAdaptiveGrid::columnsFor(width, minimum, spacing), columns) << width;
}

}  // namespace
