/*
 * Checks the wallet texts shown for a credits balance, and at the end the count texts of the AI
 * settings. Amounts go in as whole micros, a millionth of a dollar each. Credits are the amount
 * divided by the balance's unit, while dollars are the amount divided by a million whatever the
 * unit is. Each expectation compares a finished string, so separators, no-break spaces and
 * direction marks count as much as the figures do.
 */
#include "kit/Cloud/VornAISettingsTexts.hpp"
#include "kit/Cloud/VornCreditsBalanceTexts.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Builds a balance with the unit second, since nearly each case sets it, and with nothing held and
// no address unless a test asks for them.
VornCreditsBalance balance(std::int64_t available, std::int64_t unit, std::int64_t held = 0,
                           std::optional<std::string> email = std::nullopt) {
    // The aggregate takes held before unit, the reverse of this helper's parameters. Both are
    // 64-bit integers, so a mix-up would compile silently and only show as wrong figures.
    return {available, held, unit, std::move(email)};
}

TEST(VornCreditsBalanceTextsTest, BalanceReadsInCreditsAndDollars) {
    struct Case {
        VornCreditsBalance balance;
        VornLanguage language;
        const char* credits;
        const char* dollars;
    };
    // 2,500,000 micros at 1,000 per credit are 2,500 credits and $2.50. A unit of 0 must not
    // divide: it reads like a unit of 1, so 42 stays 42 credits, and $0.000042 rounds to $0.00. A
    // negative balance shows as zero in both texts. At a unit of 1,000,000 credits and dollars
    // coincide, and 12.345678 rounds to 12.35.
    for (const Case& c : {Case{balance(2'500'000, 1000), VornLanguage::en, "2,500 cr", "≈ $2.50"},
                          Case{balance(2'500'000, 1000), VornLanguage::tr, "2.500 kr", "≈ $2,50"},
                          Case{balance(42, 0), VornLanguage::en, "42 cr", "≈ $0.00"},
                          Case{balance(42, 1), VornLanguage::en, "42 cr", "≈ $0.00"},
                          Case{balance(-7'000'000, 1000), VornLanguage::en, "0 cr", "≈ $0.00"},
                          Case{balance(12'345'678, 1'000'000), VornLanguage::en, "12.35 cr", "≈ $12.35"}}) {
        EXPECT_EQ(VornCreditsBalanceTexts::credits(c.balance, c.language), c.credits);
        EXPECT_EQ(VornCreditsBalanceTexts::dollars(c.balance, c.language), c.dollars);
    }
}

// From the right the amount keeps to its unit's word on one line, as every figure keeps to the word after it there.
TEST(VornCreditsBalanceTextsTest, FromTheRightTheAmountKeepsToItsUnit) {
    // Two checks are needed: the first rules out an ordinary space, where a line could break, and
    // the second proves that a no-break space stands there instead of no space at all.
    for (const VornLanguage language : {VornLanguage::ar, VornLanguage::fa, VornLanguage::he}) {
        const auto text = VornCreditsBalanceTexts::credits(balance(2'500'000, 1000), language);
        EXPECT_EQ(text.find(' '), std::string::npos) << text;
        EXPECT_NE(text.find("\u00A0"), std::string::npos) << text;
    }
}

// The dollars follow the language's form of an amount of money, its sign before or after the figures as it writes
// it, whatever the English writes.
TEST(VornCreditsBalanceTextsTest, DollarsTakeTheLanguagesCurrencyForm) {
    // The amount below is 2,500,000,000 micros, $2,500.00, large enough to show the grouping mark
    // as well as the decimal one. The invisible characters are written as escapes so that a change
    // to them can be seen: U+202F and U+00A0 are no-break spaces, U+200E and U+200F set direction,
    // and U+2068 with U+2069 isolate a run of text.
    const std::pair<VornLanguage, const char*> cases[] = {
        {VornLanguage::en, "≈ $2,500.00"},
        {VornLanguage::fr, "≈ 2\u202F500,00\u00A0$US"},
        {VornLanguage::de, "≈ 2.500,00\u00A0$"},
        {VornLanguage::ru, "≈ 2\u00A0500,00\u00A0$"},
        {VornLanguage::ptBR, "≈ US$\u00A02.500,00"},
        {VornLanguage::ja, "≈ $2,500.00"},
        {VornLanguage::ar, "≈ \u200F2,500.00\u00A0\u2068US$\u2069"},  // its letters and "$" laid out as one
        {VornLanguage::he, "≈ \u200F2,500.00\u00A0\u200F$"},
        {VornLanguage::fa, "≈ \u200E$۲٬۵۰۰٫۰۰"},
    };
    for (const auto& [language, expected] : cases)
        EXPECT_EQ(VornCreditsBalanceTexts::dollars(balance(2'500'000'000, 1000), language), expected)
            << language.rawValue();
}

// The held amount follows the account's address in the wallet, parted from it only where an address shows.
TEST(VornCreditsBalanceTextsTest, HeldAmountShowsFromOneMicroWithoutUnit) {
    // With nothing held there is no text at all, even though an address is present.
    EXPECT_FALSE(VornCreditsBalanceTexts::held(balance(1, 1000, 0, "ada@example.com"), VornLanguage::en));
    EXPECT_EQ(VornCreditsBalanceTexts::held(balance(1, 1000, 3000, "ada@example.com"), VornLanguage::en),
              " \u00B7 Held: 3");
    // One held micro at 1,000 per credit is 0.001 credits, which rounds to 0, yet the text still
    // appears. Whether to show it is decided on the raw amount, not on the rounded figure.
    EXPECT_EQ(VornCreditsBalanceTexts::held(balance(1, 1000, 1, "ada@example.com"), VornLanguage::tr), " · Bloke: 0");
    EXPECT_EQ(VornCreditsBalanceTexts::held(balance(1, 1000, 3000, "ada@example.com"), VornLanguage::fr),
              " · Bloqué\u00A0: 3");
    // A missing address and an empty one are treated alike: there is nothing to part the text
    // from, so the leading dot and its spaces go.
    for (const auto& noAddress : {std::optional<std::string>(), std::optional<std::string>("")})
        EXPECT_EQ(VornCreditsBalanceTexts::held(balance(1, 1000, 3000, noAddress), VornLanguage::en), "Held: 3");
}

TEST(VornCreditsBalanceTextsTest, PillTextsDependOnTheProfile) {
    // No balance stands for a wallet that is not connected, and the pill then carries a plain word
    // instead of a figure.
    EXPECT_EQ(VornCreditsBalanceTexts::pillLabel(std::nullopt, VornLanguage::tr), "Kredi");
    EXPECT_EQ(VornCreditsBalanceTexts::pillLabel(balance(5'000, 1000), VornLanguage::en), "5 cr");
    // The second argument is a note for a connected wallet. Without a balance it is dropped, and
    // the invitation to connect stands alone.
    EXPECT_EQ(VornCreditsBalanceTexts::pillTooltip(std::nullopt, "ignored", VornLanguage::en),
              "Connect your quillmere.com shared credits wallet");
    EXPECT_EQ(VornCreditsBalanceTexts::pillTooltip(std::nullopt, std::nullopt, VornLanguage::tr),
              "quillmere.com ortak kredi cüzdanınızı bağlayın");
    EXPECT_EQ(VornCreditsBalanceTexts::pillTooltip(balance(5'000, 1000, 0, "ada@example.com"), std::nullopt,
                                                   VornLanguage::en),
              "5 cr · ada@example.com");
    // An empty address gives way to the site's name, so the part after the dot is not left blank.
    // The note comes last, after a dash.
    EXPECT_EQ(VornCreditsBalanceTexts::pillTooltip(balance(5'000, 1000, 0, ""), "Daily cap reached", VornLanguage::en),
              "5 cr · quillmere.com — Daily cap reached");
}

TEST(VornAISettingsTextsTest, CountsReadTheSameInBothLanguagesButTheWords) {
    EXPECT_EQ(VornAISettingsTexts::allModelsTitle(120, VornLanguage::en), "Browse & search all models (120 models)");
    // English's forms by the count come from its catalog.
    EXPECT_EQ(VornAISettingsTexts::allModelsTitle(1, VornLanguage::en), "Browse & search all models (1 model)");
    // The two counts are formed separately, and only the word for models changes with its number
    // in English: 1 model here, 42 models below.
    EXPECT_EQ(VornAISettingsTexts::catalogStatus("2026.05", 1, 1, VornLanguage::en),
              "2026.05 · 1 model · 1 local installed");
    EXPECT_EQ(VornAISettingsTexts::allModelsTitle(1, VornLanguage::tr), "Tüm modelleri gör ve ara (1 model)");
    EXPECT_EQ(VornAISettingsTexts::catalogStatus("2026.05", 42, 3, VornLanguage::en),
              "2026.05 · 42 models · 3 local installed");
    // Turkish keeps the noun unchanged after a number, and a count of zero is still written out
    // rather than left off.
    EXPECT_EQ(VornAISettingsTexts::catalogStatus("2026.05", 1, 0, VornLanguage::tr),
              "2026.05 · 1 model · 0 yerel yüklü");
}

}  // namespace
}  // namespace vorn
