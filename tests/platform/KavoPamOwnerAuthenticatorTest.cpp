#include "platform/KavoPamOwnerAuthenticator.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"

namespace {

using namespace vorn;
using namespace vorn::test;
using Answer = KavoDeviceOwnerAuthenticator::Answer;
using Verdict = KavoDeviceOwnerAuthenticator::Verdict;

// The owner check program run by the application's authenticator, against stacks of the test's own.
class KavoPamOwnerAuthenticatorTest : public ::testing::Test {
protected:
    // What the check answers for `password` typed in, checked against PAM service `service`.
    Answer check(const std::string& password, const std::string& service = "vornkavo",
                 std::filesystem::path program = KavoPamOwnerAuthenticator::installedProgram()) {
        KavoPamOwnerAuthenticator authenticator(service, std::move(program));
        std::optional<Answer> answer;
        authenticator.evaluate(KavoOwnerPassword(password), [&](Answer given) { answer = std::move(given); });
        EXPECT_FALSE(answer) << "the answer comes on the main loop, not from evaluate";
        EXPECT_TRUE(iterateMainContextUntil([&] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }

    // A shell program in place of the owner check program.
    std::filesystem::path standIn(const std::string& body) {
        const auto program = programs / ("stand-in-" + std::to_string(++standIns));
        std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    TemporaryDirectory programs;
    int standIns = 0;
    PamWrapperStack stacks;
    std::unique_ptr<PamWrapperStack::Use> used = stacks.useInNewPrograms();
};

TEST_F(KavoPamOwnerAuthenticatorTest, OnlyTheOwnersPasswordIsAcceptedAndOthersAreRefused) {
    stacks.acceptOwnerPassword("vornkavo", "right horse");
    EXPECT_EQ(check("right horse").verdict, Verdict::accepted);
    for (const std::string wrong : {"wrong horse", "", "right horse ", "right horse\n", "right"}) {
        const auto answer = check(wrong);
        EXPECT_EQ(answer.verdict, Verdict::rejected) << wrong;
        // The log learns what PAM said, and never the password.
        EXPECT_NE(answer.reason.find("vornkavo"), std::string::npos) << answer.reason;
        if (!wrong.empty()) {
            EXPECT_EQ(answer.reason.find(wrong), std::string::npos) << answer.reason;
        }
    }
}

TEST_F(KavoPamOwnerAuthenticatorTest, WithoutItsOwnServiceTheDefaultStackDecides) {
    stacks.acceptOwnerPassword("other", "right horse");
    EXPECT_EQ(check("right horse").verdict, Verdict::accepted);
    EXPECT_EQ(check("wrong horse").verdict, Verdict::rejected);
}

// None of these systems can say whether the password is right, so typing it again cannot help.
TEST_F(KavoPamOwnerAuthenticatorTest, ASystemThatCannotCheckTheOwnerIsToldApartFromAWrongPassword) {
    const auto program = KavoPamOwnerAuthenticator::installedProgram();
    const struct {
        std::string system;
        std::function<void()> prepare;
        std::filesystem::path program;
        std::string reason;  // a part of what the log is told
    } systems[] = {
        // pam_matrix without a password file answers that the information is unavailable.
        {"a stack without its password database",
         [&] { stacks.useModule("vornkavo", PamWrapperStack::matrixModule()); }, program, "PAM service \"vornkavo\""},
        {"a stack whose module is not installed", [&] { stacks.useModule("vornkavo", "/nonexistent/pam_absent.so"); },
         program, "PAM service \"vornkavo\""},
        {"no stack at all", [] {}, program, "PAM service \"vornkavo\""},
        {"no owner check program", [] {}, program.parent_path() / "absent-owner-check", "absent-owner-check"},
        // Programs that read the password and write no verdict, as a broken install might.
        {"an owner check program that gives no verdict", [] {}, standIn("cat >/dev/null"), "gave no verdict"},
        {"an owner check program that fails", [] {}, standIn("cat >/dev/null; exit 3"), "exited with status 3"},
        {"an owner check program that is killed", [] {}, standIn("cat >/dev/null; kill -9 $$"), "signal 9"},
    };
    for (const auto& c : systems) {
        SCOPED_TRACE(c.system);
        stacks.clear();
        c.prepare();
        const auto answer = check("right horse", "vornkavo", c.program);
        EXPECT_EQ(answer.verdict, Verdict::uncheckable);
        EXPECT_NE(answer.reason.find(c.reason), std::string::npos) << answer.reason;
    }
}

// PAM's messages, which the log keeps, come in the desktop's language: the check gets the desktop's $LANGUAGE, as
// every program the application starts does, and not the interface's.
TEST_F(KavoPamOwnerAuthenticatorTest, TheCheckRunsInTheDesktopsLanguage) {
    const ScopedEnvironment desktop("LANGUAGE", "de:en");
    ToolkitMessageLanguage::use(VornLanguage::fr);
    const auto answer =
        check("right horse", "vornkavo", standIn("cat >/dev/null; printf 'rejected\\nin %s\\n' \"$LANGUAGE\""));
    EXPECT_EQ(answer.verdict, Verdict::rejected);
    EXPECT_NE(answer.reason.find("in de:en"), std::string::npos) << answer.reason;
}

// A module that waits for a finger never asks for the password and never answers: when the
// authenticator goes (the application quits), the check and what its module started end at once,
// and nothing is answered afterwards.
TEST_F(KavoPamOwnerAuthenticatorTest, ACheckThatNeverAnswersIsKilledWhenTheAuthenticatorGoes) {
    stacks.blockWithoutAsking("vornkavo");
    auto authenticator = std::make_unique<KavoPamOwnerAuthenticator>();
    bool answered = false;
    authenticator->evaluate(KavoOwnerPassword("right horse"), [&](const Answer&) { answered = true; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return std::filesystem::exists(stacks.blockedPids()); }));
    int module = 0, program = 0;
    std::ifstream(stacks.blockedPids()) >> module >> program;
    ASSERT_GT(module, 0);
    ASSERT_GT(program, 0);
    EXPECT_FALSE(processEnded(program));

    authenticator.reset();
    EXPECT_TRUE(iterateMainContextUntil([&] { return processEnded(program) && processEnded(module); }));
    // A check started now, whose program answers at once, is answered after anything the ended one had left.
    EXPECT_EQ(check("wrong horse", "vornkavo", standIn("cat >/dev/null; echo rejected")).verdict, Verdict::rejected);
    EXPECT_FALSE(answered);
}

// Installed, the check is a helper of the application's, off the PATH beside `vornkavo`, and the application's
// folder leads to it there.
TEST_F(KavoPamOwnerAuthenticatorTest, InstalledTheCheckIsAHelperOffThePathThatTheApplicationFinds) {
    const TemporaryDirectory prefix;
    const std::string destination = "-DCMAKE_INSTALL_PREFIX=" + prefix.path().string();
    // The install scripts of the programs' folders, which `cmake --install` runs: its own script would also write
    // the list of what it installed into the build folder, which every test run shares.
    for (const char* folder : {"app", "cli", "platform"}) {
        SCOPED_TRACE(folder);
        const std::string script = (binaryDirectory() / folder / "cmake_install.cmake").string();
        const char* install[] = {"cmake", destination.c_str(), "-P", script.c_str(), nullptr};
        int status = -1;
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_sync(prefix.path().c_str(), const_cast<char**>(install), nullptr,
                                 GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                                 nullptr, nullptr, &status, &error))
            << error->message;
        ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr)) << "installing failed";
    }

    const auto commands = prefix.path() / "bin";
    ASSERT_TRUE(std::filesystem::exists(commands / "vornkavo-app"));
    ASSERT_TRUE(std::filesystem::exists(commands / "vornkavo"));
    EXPECT_FALSE(std::filesystem::exists(commands / KavoPamOwnerAuthenticator::programName));

    const auto helper = KavoPamOwnerAuthenticator::installedProgram(commands);
    ASSERT_TRUE(std::filesystem::exists(helper)) << helper;
    stacks.acceptOwnerPassword("vornkavo", "right horse");
    EXPECT_EQ(check("right horse", "vornkavo", helper).verdict, Verdict::accepted);
    EXPECT_EQ(check("wrong horse", "vornkavo", helper).verdict, Verdict::rejected);
}

}  // namespace
