#include "app_core/WorkspaceFixture.hpp"

namespace vorn::test::workspace {
namespace {

class KavoWorkspacePrivacyLockTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        makeWithABC();
        vm->lockPrivacy();
    }
};

TEST_F(KavoWorkspacePrivacyLockTest, OnlyAnAcceptedPasswordLiftsTheLock) {
    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("hunter2"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    EXPECT_EQ(ownerAuthenticator->checks[0].password, "hunter2");
    EXPECT_TRUE(vm->isPrivacyLocked().get());  // nothing changes before the answer

    ownerAuthenticator->checks[0].completion(false);  // wrong password or cancelled
    EXPECT_TRUE(vm->isPrivacyLocked().get());
    EXPECT_FALSE(vm->toast().get().has_value());

    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("correct"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 2u);
    ownerAuthenticator->checks[1].completion(true);
    EXPECT_FALSE(vm->isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, AttemptsAreIndependentAndAnySuccessUnlocks) {
    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("first"));
    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("second"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 2u);
    ownerAuthenticator->checks[1].completion(true);
    EXPECT_FALSE(vm->isPrivacyLocked().get());
    ownerAuthenticator->checks[0].completion(false);  // a late failure does not lock again
    EXPECT_FALSE(vm->isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, AnAnswerAfterTheViewModelIsGoneIsDropped) {
    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("late"));
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    vm.reset();
    ownerAuthenticator->checks[0].completion(true);  // must not touch the destroyed view model
}

TEST_F(KavoWorkspacePrivacyLockTest, WithoutAnOwnerCheckTheLockStays) {
    ownerAuthenticator = nullptr;
    make();
    vm->lockPrivacy();
    vm->unlockPrivacyWithBiometrics(KavoOwnerPassword("anything"));
    EXPECT_TRUE(vm->isPrivacyLocked().get());
}

TEST_F(KavoWorkspacePrivacyLockTest, TheReasonFollowsTheLanguage) {
    const std::pair<VornLanguage, std::string> cases[] = {
        {VornLanguage::en, "Unlock VornKavo to view your conversations"},
        {VornLanguage::tr, "Sohbetlerinizi görüntülemek için VornKavo kilidini açın"},
    };
    for (const auto& [language, reason] : cases) {
        vm->setLanguage(language);
        EXPECT_EQ(vm->privacyUnlockReason(), reason);
    }
}

}  // namespace
}  // namespace vorn::test::workspace
