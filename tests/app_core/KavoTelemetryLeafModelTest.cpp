#include "app/ViewModels/Models/KavoTelemetryLeafModel.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"

namespace vorn {
namespace {

using namespace std::chrono_literals;

// Answers the readings the test sets and counts how often it was asked.
class ScriptedMemory final : public KavoProcessMemorySource {
public:
    std::uint64_t host = 0;
    std::uint64_t web = 0;
    mutable int reads = 0;
    std::uint64_t hostResidentBytes() const override {
        ++reads;
        return host;
    }
    std::uint64_t webProcessesBytes() const override { return web; }
};

class KavoTelemetryLeafModelTest : public ::testing::Test {
protected:
    test::ManualClock clock;
    test::ManualScheduler scheduler{clock};
    ScriptedMemory memory;
    KavoTelemetryLeafModel sampler{memory, scheduler};
};

TEST_F(KavoTelemetryLeafModelTest, SamplesAtOnceAndEveryThreeSecondsUntilStopped) {
    memory.host = 50'000'000;
    memory.web = 200'000'000;
    sampler.startSampling();
    sampler.startSampling();  // already sampling: no second timer, no second sample
    EXPECT_TRUE(sampler.isSampling.get());
    EXPECT_EQ(memory.reads, 1);
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
    EXPECT_EQ(sampler.hostMemoryBytes.get(), 50'000'000u);
    EXPECT_EQ(sampler.webProcessesMemoryBytes.get(), 200'000'000u);

    memory.host = 60'000'000;
    scheduler.advance(2999ms);
    EXPECT_EQ(memory.reads, 1);
    scheduler.advance(1ms);
    EXPECT_EQ(memory.reads, 2);
    EXPECT_EQ(sampler.hostMemoryBytes.get(), 60'000'000u);
    scheduler.advance(6s);
    EXPECT_EQ(memory.reads, 4);

    sampler.stopSampling();
    sampler.stopSampling();
    EXPECT_FALSE(sampler.isSampling.get());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advance(30s);
    EXPECT_EQ(memory.reads, 4);
    EXPECT_EQ(sampler.hostMemoryBytes.get(), 60'000'000u);  // the last figure stays

    // Restarting samples at once; a move within 256 KiB of the shown figure is not published.
    memory.host = 60'000'000 + 262'144;
    sampler.startSampling();
    EXPECT_EQ(memory.reads, 5);
    EXPECT_EQ(sampler.hostMemoryBytes.get(), 60'000'000u);
}

TEST_F(KavoTelemetryLeafModelTest, PublishesOnlyMovesBeyond256KiBAndAlwaysAfterAZero) {
    const std::uint64_t base = 80'000'000;
    struct Step {
        std::uint64_t reading;
        std::uint64_t shown;  // what the figure reads afterwards
    };
    const std::vector<Step> steps{
        {0, 0},                                    // the first sample is published, a failed read too
        {base, base},                              // anything after 0 is published
        {base + 262'144, base},                    // exactly 256 KiB up: unchanged
        {base - 262'144, base},                    // exactly 256 KiB down: unchanged
        {base + 262'145, base + 262'145},          // one byte more: published
        {base + 262'145 - 262'145 - 1, base - 1},  // and down likewise
        {0, 0},                                    // a failed read after a good one
        {base, base},
    };
    int published = 0;
    sampler.hostMemoryBytes.signalChanged().connect([&](std::uint64_t) { ++published; });
    for (const auto& step : steps) {
        memory.host = step.reading;
        sampler.sampleOnce();
        EXPECT_EQ(sampler.hostMemoryBytes.get(), step.shown) << step.reading;
    }
    EXPECT_EQ(published, 5);  // 0 is the initial value: the first sample changed nothing to announce
}

}  // namespace
}  // namespace vorn
