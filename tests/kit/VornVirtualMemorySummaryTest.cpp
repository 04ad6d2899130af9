/*
 * Checks how memory figures become badge texts and percentages, and how those figures are
 * gathered. The first test fills summaries by hand. The fixture tests write small /proc and /sys
 * trees into a temporary directory, read them through the kernel reader, and then let the
 * telemetry bus lay a published status over the result. The kernel's figures are the base, and a
 * status replaces them field by field while it is fresh enough.
 */
#include "kit/System/VornVirtualMemorySummary.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include "kit/System/VornKernelMemoryReader.hpp"
#include "kit/System/VornSuiteTelemetryBus.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using namespace std::chrono_literals;

namespace {

TEST(VornVirtualMemorySummary, BadgeUsageTextsAndPercentages) {
    const VornVirtualMemorySummary nothing;
    EXPECT_EQ(nothing.compactBadgeText(VornLanguage::en), "");
    EXPECT_EQ(nothing.virtualSpaceUsageText(VornLanguage::en), "0 B");
    EXPECT_EQ(nothing.compactVirtualUsedToken(), "0G");
    // With totals of zero the percentages must come out as 0 instead of dividing by zero.
    EXPECT_EQ(nothing.physicalUsedPercent() + nothing.swapUsedPercent() + nothing.virtualUsedPercent(), 0);

    // Swap that exists but is unused still counts as active swap, yet it does not make virtual
    // memory active by itself.
    VornVirtualMemorySummary swapOnly{.swapTotalBytes = 2'000'000'000};
    EXPECT_EQ(swapOnly.compactBadgeText(VornLanguage::en), "Swap 0 B / 2.00 GB");
    EXPECT_TRUE(swapOnly.isSwapActive());
    EXPECT_FALSE(swapOnly.isAnyVirtualMemoryActive());
    // Once a pool is active, the unused swap drops out of the badge; it was shown before because
    // there was nothing else to show.
    swapOnly.activeDiskPoolCount = 1;
    swapOnly.diskPoolVirtualBytes = 8'000'000'000;
    EXPECT_EQ(swapOnly.compactBadgeText(VornLanguage::en), "Pool 8.00 GB");

    // Swap has a used figure but no total here, so the badge prints the used amount alone instead
    // of a used / total pair.
    const VornVirtualMemorySummary mixed{.swapUsedBytes = 500'000,
                                         .activeDiskPoolCount = 1,
                                         .diskPoolVirtualBytes = 8'000'000'000,
                                         .mountedSparseDiskCount = 1,
                                         .sparseDiskVirtualBytes = 1'000'000'000,
                                         .mountedRAMDiskCount = 1,
                                         .ramDiskTotalBytes = 2'000'000'000};
    EXPECT_EQ(mixed.compactBadgeText(VornLanguage::en),
              "Pool 8.00 GB + vDisk 1.00 GB + RAMDisk 2.00 GB + Swap 500.0 KB");
    // 8,000,000,000 + 1,000,000,000 + 2,000,000,000 + 500,000: the used swap bytes count as
    // allocated although no swap total is given.
    EXPECT_EQ(mixed.totalVirtualAllocatedBytes(), 11'000'500'000);
    // The RAM disk's whole size counts as used, while the pool and the sparse disk, which have no
    // used figure here, add nothing to the left side. The 500,000 swap bytes vanish in the
    // rounding to two decimals.
    EXPECT_EQ(mixed.virtualSpaceUsageText(VornLanguage::en), "2.00 GB / 11.00 GB");

    struct Token {
        std::int64_t used, allocated;
        const char* text;
    };
    // The token shows the used bytes and falls back to the allocated ones when nothing is used, as
    // in the last two rows. Small gigabyte figures keep one decimal (2.5G, 4.0G), larger ones none
    // (25G, 150G), and 350,000,000 bytes switch to megabytes.
    for (const auto& t :
         {Token{150'000'000'000, 0, "150G"}, Token{2'500'000'000, 0, "2.5G"}, Token{350'000'000, 0, "350M"},
          Token{0, 25'000'000'000, "25G"}, Token{0, 4'000'000'000, "4.0G"}}) {
        const VornVirtualMemorySummary s{.swapTotalBytes = t.allocated, .swapUsedBytes = t.used};
        EXPECT_EQ(s.compactVirtualUsedToken(), t.text) << t.text;
    }

    // 3 of 2 would be 150 percent, so the result is capped at 100. A negative used figure is
    // likewise raised to 0 below. The outer parentheses keep the macro from splitting its
    // arguments at commas inside the braces.
    EXPECT_EQ((VornVirtualMemorySummary{.swapTotalBytes = 2, .swapUsedBytes = 3}.virtualUsedPercent()), 100);
    EXPECT_EQ((VornVirtualMemorySummary{.physicalTotalBytes = 10, .physicalUsedBytes = 12}.physicalUsedPercent()), 100);
    EXPECT_EQ((VornVirtualMemorySummary{.physicalTotalBytes = 10, .physicalUsedBytes = -1}.physicalUsedPercent()), 0);
    EXPECT_EQ((VornVirtualMemorySummary{.swapTotalBytes = 4, .swapUsedBytes = 1}.swapUsedPercent()), 25);
    EXPECT_EQ(
        (VornVirtualMemorySummary{.physicalTotalBytes = 10, .swapTotalBytes = 5}.totalEffectiveMemoryCapacityBytes()),
        15);
    // INT64_MAX + 1 would overflow a signed integer, so the sum has to stop at the maximum.
    EXPECT_EQ((VornVirtualMemorySummary{.diskPoolVirtualBytes = INT64_MAX, .ramDiskTotalBytes = 1}
                   .totalBrevikVirtualCapacityBytes()),
              INT64_MAX);
}

// A /proc and a /sys of the test's own.
class KernelFixture : public ::testing::Test {
protected:
    // Creates the parent directories first, so a test can name any depth of path. ASSERT_TRUE
    // returns from this helper alone: the calling test is marked as failed but runs on.
    void write(const std::string& relative, const std::string& text) {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writeFileAtomically(file, text));
    }
    // Builds a new reader over the test's own trees on every call, so a file rewritten between two
    // reads is picked up.
    VornKernelMemoryReader reader() const { return VornKernelMemoryReader(dir_ / "proc", dir_ / "sys"); }

    // The base state that the tests start from and then change one file at a time. MemFree is far
    // below MemAvailable so that a reader using the wrong line gives a visibly wrong used figure.
    void SetUp() override {
        write("proc/meminfo",
              "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    4000000 kB\n"
              "Zswap:            102400 kB\n");
        write("sys/block/zram0/mm_stat", "40960 20480 30000 0 30000 0 0 0 0\n");
        write("sys/block/dm-1/dm/uuid", "CRYPT-LUKS2-abc-cryptswap\n");
        write("proc/swaps", "Filename Type Size Used Priority\n/dev/dm-1 partition 2000000 1000 -2\n");
        write("proc/pressure/memory",
              "some avg10=3.10 avg60=1.00 avg300=0.20 total=100\n"
              "full avg10=0.00 avg60=0.00 avg300=0.00 total=10\n");
    }

    test::TemporaryDirectory dir_;
};

TEST_F(KernelFixture, ReadsMemorySwapCompressionAndPressure) {
    // Sizes in kB are multiplied by 1024: 16,000,000 kB give 16,384,000,000 bytes, and used is
    // total minus available, 12,000,000 kB or 12,288,000,000 bytes. Compressed memory adds Zswap,
    // 102,400 kB or 104,857,600 bytes, to the 30,000 bytes from mm_stat, which are already bytes.
    EXPECT_EQ(reader().read(), (VornKernelMemoryFigures{16'384'000'000, 12'288'000'000, 104'857'600 + 30'000,
                                                        2'048'000'000, 1'024'000, true, "normal"}));

    // One unencrypted swap area is enough to clear the flag, even though the encrypted one is
    // still listed.
    write("proc/swaps",
          "Filename Type Size Used Priority\n/dev/dm-1 partition 2000000 1000 -2\n"
          "/dev/zram0 partition 1000 0 100\n");
    EXPECT_FALSE(reader().read().swapEncrypted);  // zram is not encrypted

    // The level follows both lines: 12.00 with 2.00 is a warning, 40.00 with 15.50 is critical.
    // The last row has no "full" line, which must not stop the reading.
    const std::pair<const char*, const char*> pressures[] = {
        {"some avg10=12.00 avg60=0 avg300=0 total=1\nfull avg10=2.00 avg60=0 avg300=0 total=1\n", "warning"},
        {"some avg10=40.00 avg60=0 avg300=0 total=1\nfull avg10=15.50 avg60=0 avg300=0 total=1\n", "critical"},
        {"some avg10=0.00 avg60=0 avg300=0 total=1\n", "normal"},
    };
    for (const auto& [text, word] : pressures) {
        write("proc/pressure/memory", text);
        EXPECT_EQ(reader().read().pressureLevel, word) << text;
    }

    std::filesystem::remove_all(dir_ / "proc");
    std::filesystem::remove_all(dir_ / "sys");
    EXPECT_EQ(reader().read(), VornKernelMemoryFigures{});  // nothing readable: zeros, normal
}

TEST_F(KernelFixture, AFreshBrevikStatusIsLaidOverTheKernelsFigures) {
    VornSuiteTelemetryBus bus(dir_ / "telemetry");
    // The time is cut to whole seconds and handed to the bus, so the ages of 18 and 19 seconds
    // used below are exact and do not depend on how fast the test runs.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    // Read before anything is published, this is the baseline for the final comparison. The swap
    // partition in /proc/swaps does not count as a swap file.
    const auto kernelOnly = bus.readVirtualMemorySummary(now, reader());
    EXPECT_FALSE(kernelOnly.isBrevikRunning);
    EXPECT_EQ(kernelOnly.physicalUsedBytes, 12'288'000'000);
    EXPECT_EQ(kernelOnly.swapFileCount, 0);
    EXPECT_EQ(kernelOnly.mountedSparseDiskCount, 0);

    BrevikLiveStatus status;
    status.timestamp = now - 18s;
    status.senderPID = ::getpid();
    status.physicalTotalBytes = 0;  // unknown to the sender: the kernel's figure stays
    status.physicalUsedBytes = 9'000'000'000;
    status.swapTotalBytes = 1'000;  // less than the kernel sees
    status.swapUsedBytes = 5'000'000'000;
    status.swapFileCount = 3;
    status.swapEncrypted = false;
    status.pressureLevel = "critical";
    status.activeDiskPoolCount = 1;
    status.diskPoolNames = {"pool-a"};
    status.frozenPIDs = {10};
    ASSERT_TRUE(bus.publishBrevikStatus(status, false));

    const auto laid = bus.readVirtualMemorySummary(now, reader());
    EXPECT_TRUE(laid.isBrevikRunning);
    EXPECT_EQ(laid.physicalTotalBytes, 16'384'000'000);
    EXPECT_EQ(laid.physicalUsedBytes, 9'000'000'000);
    // The larger swap total wins, so the sender's 1,000 does not shrink the kernel's figure. The
    // used bytes are taken over separately and may therefore exceed the total.
    EXPECT_EQ(laid.swapTotalBytes, 2'048'000'000);
    EXPECT_EQ(laid.swapUsedBytes, 5'000'000'000);
    EXPECT_EQ(laid.swapFileCount, 3);
    EXPECT_FALSE(laid.swapEncrypted);
    EXPECT_EQ(laid.pressureLevel, "critical");
    EXPECT_EQ(laid.diskPoolNames, std::vector<std::string>{"pool-a"});
    EXPECT_EQ(laid.frozenPIDs, std::vector<std::int32_t>{10});

    // One second more makes the status stale. Comparing the whole summary shows that no field of
    // it, not even the running flag, remains in the result.
    status.timestamp = now - 19s;
    ASSERT_TRUE(bus.publishBrevikStatus(status, false));
    EXPECT_EQ(bus.readVirtualMemorySummary(now, reader()), kernelOnly);
}

}  // namespace
