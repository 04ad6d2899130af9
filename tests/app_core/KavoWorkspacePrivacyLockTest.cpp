#include "app_core/WorkspaceFixture.hpp"

#include <functional>
#include <optional>
#include <string>

namespace vorn::test::workspace {
namespace {

class KavoWorkspacePrivacyLockTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        makeWithABC();
        vm->windowPanels().actions.lockPrivacy();
    }
};

TEST_F(KavoWorkspacePrivacyLockTest, OnlyAnAcceptedPasswordLiftsTheLock) {
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("hunter2"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    EXPECT_EQ(ownerAuthenticator->checks[0].password, "hunter2");
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());  // nothing changes before the answer

    ownerAuthenticator->checks[0].refuse();  // wrong password or cancelled
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
    EXPECT_FALSE(vm->presentation().toast().get().has_value());

    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("correct"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 2u);
    ownerAuthenticator->checks[1].accept();
    EXPECT_FALSE(vm->presentation().isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, AttemptsAreIndependentAndAnySuccessUnlocks) {
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("first"));
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("second"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 2u);
    ownerAuthenticator->checks[1].accept();
    EXPECT_FALSE(vm->presentation().isPrivacyLocked().get());
    ownerAuthenticator->checks[0].refuse();  // a late failure does not lock again
    EXPECT_FALSE(vm->presentation().isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, AFailedAttemptSaysWhyAndLogsItWithoutThePassword) {
    using Problem = KavoPrivacyUnlockProblem;
    struct Case {
        std::string typed;
        std::function<void(const FakeOwnerAuthenticator::Check&)> answer;
        Problem problem;
        VornLogLevel level;
        std::string logged;
    };
    const auto refuse = [](const FakeOwnerAuthenticator::Check& check) { check.refuse(); };
    const Case cases[] = {
        {"hunter2", refuse, Problem::wrongPassword, VornLogLevel::warn, "Unlock refused: wrong password"},
        {"", refuse, Problem::noPasswordTyped, VornLogLevel::info, "Unlock refused: no password was typed"},
        {"hunter2",
         [](const FakeOwnerAuthenticator::Check& check) {
             check.cannotCheck("PAM service \"vornkavo\": User not known to the underlying authentication module");
         },
         Problem::passwordCannotBeChecked, VornLogLevel::error,
         "The login password cannot be checked: PAM service \"vornkavo\": User not known to the underlying "
         "authentication module"},
        // Even an empty field is told apart when the system cannot check any password.
        {"", [](const FakeOwnerAuthenticator::Check& check) { check.cannotCheck("no account entry"); },
         Problem::passwordCannotBeChecked, VornLogLevel::error,
         "The login password cannot be checked: no account entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword(c.typed));
        // A typed password is checked before anything is said; an empty field is told at once.
        EXPECT_EQ(vm->privacyUnlocking().privacyUnlockProblem().get(),
                  c.typed.empty() ? std::optional(Problem::noPasswordTyped) : std::nullopt);
        c.answer(ownerAuthenticator->checks.back());
        EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
        EXPECT_EQ(vm->privacyUnlocking().privacyUnlockProblem().get(), c.problem);
        const auto entries = logger.recentEntries(1);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, c.level);
        EXPECT_EQ(entries[0].category, "privacy-lock");
        EXPECT_EQ(entries[0].message, c.logged);
    }
}

TEST_F(KavoWorkspacePrivacyLockTest, OnlyTheNewestAttemptOfThisLockSpeaks) {
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("first"));
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("second"));
    ownerAuthenticator->checks[1].refuse();
    EXPECT_EQ(vm->privacyUnlocking().privacyUnlockProblem().get(), KavoPrivacyUnlockProblem::wrongPassword);
    // A late answer to the first attempt does not speak over the second.
    ownerAuthenticator->checks[0].cannotCheck("late");
    EXPECT_EQ(vm->privacyUnlocking().privacyUnlockProblem().get(), KavoPrivacyUnlockProblem::wrongPassword);
    EXPECT_EQ(logger.recentEntries(5).size(), 2u);  // both are logged

    // Typing again clears the old answer; success clears everything.
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("third"));
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());
    ownerAuthenticator->checks[2].refuse();
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("fourth"));
    vm->windowPanels().actions.lockPrivacy();  // locking again while locked keeps the attempt in flight
    ownerAuthenticator->checks[3].accept();
    EXPECT_FALSE(vm->presentation().isPrivacyLocked().get());
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());

    // A password typed before the window was locked again does not lift the new lock, nor speak.
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("before"));
    vm->windowPanels().actions.lockPrivacy();
    ownerAuthenticator->checks[4].accept();
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("typo"));
    ownerAuthenticator->checks[5].refuse();
    vm->windowPanels().actions.lockPrivacy();  // locking again starts without the old answer
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());
}

TEST_F(KavoWorkspacePrivacyLockTest, TypingAgainSilencesTheFailuresStillToComeButNotASuccess) {
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("wrong"));
    ownerAuthenticator->checks[0].refuse();
    vm->privacyUnlocking().privacyPasswordEdited();
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());

    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword(""));
    vm->privacyUnlocking().privacyPasswordEdited();
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());
    ownerAuthenticator->checks[1].refuse();  // answered while the owner types the password
    EXPECT_FALSE(vm->privacyUnlocking().privacyUnlockProblem().get().has_value());
    EXPECT_EQ(logger.recentEntries(1).at(0).message, "Unlock refused: no password was typed");

    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
    vm->privacyUnlocking().privacyPasswordEdited();
    ownerAuthenticator->checks[2].accept();
    EXPECT_FALSE(vm->presentation().isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, AnAnswerAfterTheViewModelIsGoneIsDropped) {
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("late"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    vm.reset();
    ownerAuthenticator->checks[0].accept();  // must not touch the destroyed view model
}

TEST_F(KavoWorkspacePrivacyLockTest, WithoutAnOwnerCheckTheLockStays) {
    ownerAuthenticator = nullptr;
    make();
    vm->windowPanels().actions.lockPrivacy();
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("anything"));
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, TheReasonFollowsTheLanguage) {
    const std::pair<VornLanguage, std::string> cases[] = {
        {VornLanguage::en, "Unlock VornKavo to view your conversations"},
        {VornLanguage::tr, "Sohbetlerinizi görüntülemek için VornKavo kilidini açın"},
    };
    for (const auto& [language, reason] : cases) {
        vm->settingsCommands().setLanguage(language);
        EXPECT_EQ(vm->privacyUnlocking().privacyUnlockReason(), reason);
    }
}

}  // namespace
}  // namespace vorn::test::workspace
