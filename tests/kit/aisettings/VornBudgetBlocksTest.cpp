/*
 * Covers two parts of the budget display: the spending row, computed in one call from amount, cap
 * and optional ratio, and the editor in which the caps are typed, saved and cleared. The editor
 * parses its text fields, passes the caps to a function supplied by the test and waits for a yes
 * or no. A fake account keeps that callback, so the tests decide when and how it is answered.
 * Notices and emptied fields are expected only after a yes.
 */
#include "kit/Cloud/VornBudgetEditorUIState.hpp"
#include "kit/Cloud/VornBudgetSpendRow.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace vorn {
namespace {

TEST(VornBudgetSpendRowTest, RowsShowSpendingAgainstTheCapWithTheirTint) {
    // Here ratio is the optional value handed in, and barRatio is the one the finished row must
    // carry.
    struct Case {
        double spent;
        std::optional<double> limit;
        std::optional<double> ratio;
        const char* text;
        bool hasCap;
        double barRatio;
        VornTone tint;
    };
    // A missing, zero or negative cap reads as no cap. A ratio handed in wins over the division: 5
    // of 10 with 0.7 shows 70%. Otherwise 8.5 / 10 gives 0.85 and a warning, and 10 / 10 gives
    // danger. With 150 / 10 the text stops at 999%, but the bar ratio stays 15.
    for (const Case& c : {Case{3, std::nullopt, std::nullopt, "3 cr · No cap", false, 0, VornTone::success},
                          Case{3, 0, 0.5, "3 cr · No cap", false, 0.5, VornTone::success},
                          Case{3, -2, std::nullopt, "3 cr · No cap", false, 0, VornTone::success},
                          Case{2, 10, std::nullopt, "2 / 10 cr (20%)", true, 0.2, VornTone::success},
                          Case{8.5, 10, std::nullopt, "8.5 / 10 cr (85%)", true, 0.85, VornTone::warning},
                          Case{10, 10, std::nullopt, "10 / 10 cr (100%)", true, 1, VornTone::danger},
                          Case{5, 10, 0.7, "5 / 10 cr (70%)", true, 0.7, VornTone::success},
                          Case{150, 10, std::nullopt, "150 / 10 cr (999%)", true, 15, VornTone::danger}}) {
        const auto row = VornBudgetSpendRow::make(c.spent, c.limit, c.ratio, VornLanguage::en);
        EXPECT_EQ(row.valueText, c.text);
        EXPECT_EQ(row.hasCap, c.hasCap) << c.text;
        EXPECT_DOUBLE_EQ(row.ratio, c.barRatio) << c.text;
        EXPECT_EQ(row.tint, c.tint) << c.text;
    }
    // 8.5 / 12.5 is 0.68. Turkish text takes a decimal comma and puts the percent sign before the
    // number.
    EXPECT_EQ(VornBudgetSpendRow::make(8.5, 12.5, std::nullopt, VornLanguage::tr).valueText, "8,5 / 12,5 kr (%68)");
    EXPECT_EQ(VornBudgetSpendRow::make(1, std::nullopt, std::nullopt, VornLanguage::tr).valueText, "1 kr · Limitsiz");
}

TEST(VornBudgetSpendRowTest, PercentRoundsHalfAwayAndSurvivesWildRatios) {
    // 0.125 is exact in binary, so 12.5 is a true tie and must go up to 13, where rounding half to
    // even would give 12.
    EXPECT_EQ(VornBudgetSpendRow::percent(0.125), 13);
    EXPECT_EQ(VornBudgetSpendRow::percent(1e300), 999);
    // Converting infinity, NaN or a huge double to an integer is undefined in C++, so the limits
    // must apply before the conversion. Infinity ends at 999 and NaN becomes 0.
    EXPECT_EQ(VornBudgetSpendRow::percent(std::numeric_limits<double>::infinity()), 999);
    EXPECT_EQ(VornBudgetSpendRow::percent(-1e300), -999);
    EXPECT_EQ(VornBudgetSpendRow::percent(std::nan("")), 0);
}

// The account's side of a cap change: records what was sent and answers when told.
struct FakeBudgetAccount {
    // One save request as the account receives it; an empty value means no cap.
    struct Sent {
        std::optional<double> daily;
        std::optional<double> monthly;
    };
    std::vector<Sent> sent;
    int clears = 0;
    // Shared by saves and clears, so a newer request replaces an unanswered one.
    std::function<void(bool)> pending;

    // The returned function points back to this fake, which therefore has to outlive its use by an
    // editor.
    VornBudgetEditorUIState::SaveCaps saver() {
        return [this](std::optional<double> daily, std::optional<double> monthly, std::function<void(bool)> done) {
            sent.push_back({daily, monthly});
            pending = std::move(done);
        };
    }
    VornBudgetEditorUIState::ClearCaps clearer() {
        return [this](std::function<void(bool)> done) {
            ++clears;
            pending = std::move(done);
        };
    }
    // Empties pending before the call, so a request started from inside the callback would not be
    // wiped afterwards. Answering with nothing pending throws std::bad_function_call.
    void answer(bool succeeded) { std::exchange(pending, {})(succeeded); }
};

TEST(VornBudgetEditorUIStateTest, OpeningLoadsTheCapsAndDropsTheOldNotice) {
    VornBudgetEditorUIState editor;
    FakeBudgetAccount account;
    // Whole caps load without decimals and others with two, hence "10" and "12.50".
    editor.toggle(10, 12.5);
    EXPECT_TRUE(editor.state().get().isExpanded);
    EXPECT_EQ(editor.state().get().dailyLimitText, "10");
    EXPECT_EQ(editor.state().get().monthlyLimitText, "12.50");
    // Provokes a validation error, so that the reopening further down has an old message to drop.
    editor.setDailyLimitText("abc");
    editor.saveCaps(account.saver(), VornLanguage::en);
    ASSERT_TRUE(editor.state().get().validationError);
    editor.toggle(std::nullopt, std::nullopt);
    EXPECT_FALSE(editor.state().get().isExpanded);
    EXPECT_EQ(editor.state().get().dailyLimitText, "abc") << "closing keeps what was typed";
    // This third toggle opens the editor again and reloads both fields, replacing "abc". A cap of
    // 0 loads as an empty field, just like a missing one.
    editor.toggle(0, std::nullopt);
    EXPECT_EQ(editor.state().get().dailyLimitText, "");
    EXPECT_EQ(editor.state().get().monthlyLimitText, "");
    EXPECT_FALSE(editor.state().get().validationError);
    EXPECT_TRUE(account.sent.empty());
}

TEST(VornBudgetEditorUIStateTest, SavingSendsParsedCapsOnlyWhenBothFieldsRead) {
    VornBudgetEditorUIState editor;
    FakeBudgetAccount account;
    editor.toggle(std::nullopt, std::nullopt);
    // The daily field is valid in each round, so the monthly one alone must block the save. "inf"
    // and "nan" are listed because common number parsers accept them, and "1.000,5" because it
    // mixes two separators.
    for (const char* wrong : {"-5", "abc", "1.000,5", "inf", "nan"}) {
        editor.setDailyLimitText("7");
        editor.setMonthlyLimitText(wrong);
        editor.saveCaps(account.saver(), VornLanguage::tr);
        EXPECT_EQ(editor.state().get().validationError,
                  "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).");
    }
    EXPECT_TRUE(account.sent.empty()) << "one wrong field sends nothing";

    // Spaces and a decimal comma are accepted, so this is sent as 12.5. The "0" below is sent as
    // no cap.
    editor.setDailyLimitText(" 12,5 ");
    editor.setMonthlyLimitText("0");
    editor.saveCaps(account.saver(), VornLanguage::en);
    // Must stop the test on failure, since the next lines index into the vector.
    ASSERT_EQ(account.sent.size(), 1u);
    EXPECT_EQ(account.sent[0].daily, 12.5);
    EXPECT_EQ(account.sent[0].monthly, std::nullopt);
    EXPECT_FALSE(editor.state().get().validationError);
    EXPECT_FALSE(editor.state().get().savedNotice) << "no notice before the account answers";
    account.answer(true);
    EXPECT_EQ(editor.state().get().savedNotice, "App limits updated.");
    EXPECT_EQ(editor.state().get().dailyLimitText, " 12,5 ") << "the typed text stays as typed";

    // Two empty fields are valid input and request no caps at all. When the account refuses, the
    // editor shows neither a notice nor a validation error.
    editor.setDailyLimitText("");
    editor.setMonthlyLimitText("");
    editor.saveCaps(account.saver(), VornLanguage::en);
    EXPECT_FALSE(editor.state().get().savedNotice) << "a new save drops the old notice";
    account.answer(false);
    EXPECT_FALSE(editor.state().get().savedNotice);
    EXPECT_FALSE(editor.state().get().validationError);
}

TEST(VornBudgetEditorUIStateTest, ClearingEmptiesTheFieldsOnlyWhenTheAccountAgrees) {
    VornBudgetEditorUIState editor;
    FakeBudgetAccount account;
    editor.toggle(10, 20);
    editor.clearCaps(account.clearer(), VornLanguage::en);
    // After a refusal the loaded caps stay in the fields, and a second clear can be sent.
    account.answer(false);
    EXPECT_EQ(editor.state().get().dailyLimitText, "10");
    EXPECT_FALSE(editor.state().get().savedNotice);
    editor.clearCaps(account.clearer(), VornLanguage::tr);
    account.answer(true);
    EXPECT_EQ(editor.state().get().dailyLimitText, "");
    EXPECT_EQ(editor.state().get().monthlyLimitText, "");
    EXPECT_EQ(editor.state().get().savedNotice, "Limitler kaldırıldı.");
}

// The answer to a closed editor's save reaches no editor: not even a new one made where the closed one
// lived, which an answer holding the old editor's address would write into.
TEST(VornBudgetEditorUIStateTest, AnAnswerAfterTheEditorClosedIsDropped) {
    FakeBudgetAccount account;
    std::optional<VornBudgetEditorUIState> editor(std::in_place);
    const auto* place = &*editor;
    editor->toggle(std::nullopt, std::nullopt);
    // Both fields are empty, which is valid, so the request really goes out and leaves a callback
    // to answer later.
    editor->saveCaps(account.saver(), VornLanguage::en);
    editor.emplace();
    ASSERT_EQ(&*editor, place);
    // Done before the snapshot and the listener, so that this change is not mistaken for an effect
    // of the late answer.
    editor->toggle(4, std::nullopt);
    const auto before = editor->state().get();
    int changes = 0;
    const ScopedConnection watch = editor->state().signalChanged().connect([&](const auto&) { ++changes; });
    account.answer(true);
    EXPECT_EQ(editor->state().get(), before);
    EXPECT_EQ(changes, 0);
}

TEST(VornBudgetEditorUIStateTest, ClearIsOfferedWhileEitherCapIsSet) {
    EXPECT_FALSE(VornBudgetEditorUIState::offersClear(std::nullopt, std::nullopt));
    // Zero and negative caps count as unset, the same reading the spending row uses. One positive
    // cap on either side is enough.
    EXPECT_FALSE(VornBudgetEditorUIState::offersClear(0, -1));
    EXPECT_TRUE(VornBudgetEditorUIState::offersClear(0, 5));
    EXPECT_TRUE(VornBudgetEditorUIState::offersClear(0.5, std::nullopt));
}

}  // namespace
}  // namespace vorn
