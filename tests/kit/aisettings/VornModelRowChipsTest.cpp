/*
 * Checks the small chips on a model row: price tier, memory and capability. Each is worked out
 * from the row's own fields as a text and a tone, and comparing whole chips pins both. The memory
 * and capability chips may be absent; the price tier always has a text in the cases here. The
 * order in which the fields are consulted matters, so several rows set more than one on purpose.
 */
#include "kit/Cloud/VornModelRowChips.hpp"

#include "ModelFixtures.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

VornUnifiedModelRowItem priced(std::optional<double> input, std::optional<double> output) {
    auto row = test::modelRow("x/priced");
    row.pricing = test::pricing(input, output);
    return row;
}

TEST(VornModelRowChipsTest, PriceTierFollowsKindThenInputPriceWithInclusiveBounds) {
    auto local = test::modelRow("ollama/x");
    local.isLocal = true;
    // Both flags are set to show that local is asked first: the row reads as free, not as the
    // router.
    local.isManagedAutoRouter = true;
    auto router = test::modelRow("quillmere/auto");
    router.isManagedAutoRouter = true;
    // By its input price of 10 this row would be Premium, so the expected text proves that the
    // router's tier ignores prices.
    router.pricing = test::pricing(10, 10);
    struct Case {
        VornUnifiedModelRowItem row;
        const char* expected;
    };
    // A row without pricing differs from one whose pricing holds no amounts: the first reads
    // "Credits / API", the second "Free". A missing input price counts as 0, but a paid output
    // keeps the row from being free. After that only the input price counts, each bound belonging
    // to the cheaper tier: 0.35, 1.25 and 4 are the last values of theirs.
    for (const Case& c :
         {Case{local, "Free · Local"}, Case{router, "Smart · Economical"},
          Case{test::modelRow("x/none"), "Credits / API"}, Case{priced({}, {}), "Free"}, Case{priced(0, 0), "Free"},
          Case{priced({}, 2), "Very Economical"}, Case{priced(0, 2), "Very Economical"},
          Case{priced(0.35, 1), "Very Economical"}, Case{priced(0.36, 1), "Economical"},
          Case{priced(1.25, 1), "Economical"}, Case{priced(4, 1), "Standard"}, Case{priced(4.01, 1), "Premium"}}) {
        EXPECT_EQ(VornModelRowChips::priceTier(c.row, VornLanguage::en).text, c.expected);
    }
    EXPECT_EQ(VornModelRowChips::priceTier(local, VornLanguage::tr),
              (VornModelRowChip{"Ücretsiz · Yerel", VornTone::success}));
    EXPECT_EQ(VornModelRowChips::priceTier(priced(5, 1), VornLanguage::tr),
              (VornModelRowChip{"Üst Düzey", VornTone::textSecondary}));
}

TEST(VornModelRowChipsTest, MemoryChipPrefersMinimumMemoryThenTheDownloadSize) {
    auto row = test::modelRow("ollama/x");
    // 7.5 rounds up to 8, and 2.5 further down to 3, so a half does not go to the even number. The
    // download size is set as well, to show that it is passed over while a minimum is known.
    row.minRamGb = 7.5;
    row.ramFit = VornAIRamFit::tight;
    row.localSizeBytes = 4'920'000'000;
    EXPECT_EQ(VornModelRowChips::memory(row, VornLanguage::en), (VornModelRowChip{"8+ GB RAM", VornTone::warning}));
    row.ramFit = VornAIRamFit::exceeds;
    row.minRamGb = 2.5;
    EXPECT_EQ(VornModelRowChips::memory(row, VornLanguage::en), (VornModelRowChip{"3+ GB RAM", VornTone::danger}));
    // A minimum of 0 counts as unknown, so the size takes over: 4,920,000,000 / 2^30 is about
    // 4.58, shown as 4.6 GB. The tone turns to success although ramFit still says exceeds, because
    // the fit colours only the minimum-memory chip.
    row.minRamGb = 0;
    EXPECT_EQ(VornModelRowChips::memory(row, VornLanguage::en), (VornModelRowChip{"4.6 GB", VornTone::success}));
    row.localSizeBytes = 0;
    EXPECT_FALSE(VornModelRowChips::memory(row, VornLanguage::en));
}

TEST(VornModelRowChipsTest, CapabilityChipNamesVisionAndThinking) {
    auto row = test::modelRow("x/y");
    EXPECT_FALSE(VornModelRowChips::capability(row, VornLanguage::en));
    row.supportsVision = true;
    EXPECT_EQ(VornModelRowChips::capability(row, VornLanguage::en),
              (VornModelRowChip{"Vision", VornTone::textSecondary}));
    row.supportsReasoning = true;
    // Thinking sets the tone: with it the chip is accented, whether or not vision is there too,
    // and vision alone stays secondary.
    EXPECT_EQ(VornModelRowChips::capability(row, VornLanguage::tr),
              (VornModelRowChip{"Görsel & Derin Düşünme", VornTone::accent}));
    row.supportsVision = false;
    EXPECT_EQ(VornModelRowChips::capability(row, VornLanguage::en),
              (VornModelRowChip{"Deep Thinking", VornTone::accent}));
}

}  // namespace
}  // namespace vorn
