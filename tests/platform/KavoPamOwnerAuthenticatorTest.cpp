#include "support/unit/TemporaryDirectory.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

using vorn::test::TemporaryDirectory;

std::string currentUser() { return getpwuid(getuid())->pw_name; }

// A pam_wrapper service folder whose stack checks passwords against a pam_matrix file that
// knows the current user's password as "right horse".
class KavoPamOwnerAuthenticatorTest : public ::testing::Test {
protected:
    void writeService(const std::string& name) {
        const auto passdb = directory / "passdb";
        std::ofstream(passdb) << currentUser() << ":right horse:" << name << "\n";
        std::ofstream(directory / "services" / name)
            << "auth required " << VORN_PAM_MODULE_DIR << "/pam_matrix.so passdb=" << passdb.string() << "\n";
    }

    // The probe's exit status for `password` typed in, checked against PAM service `service`.
    int probe(const std::string& password, const std::string& service = "vornkavo") {
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDIN_PIPE);
        g_subprocess_launcher_setenv(launcher, "LD_PRELOAD", VORN_PAM_WRAPPER_LIBRARY, TRUE);
        g_subprocess_launcher_setenv(launcher, "PAM_WRAPPER", "1", TRUE);
        g_subprocess_launcher_setenv(launcher, "PAM_WRAPPER_SERVICE_DIR", (directory / "services").c_str(), TRUE);
        const std::string program = VORN_BINARY_DIR "/bin/vorn_owner_password_probe";
        GError* error = nullptr;
        GSubprocess* process = g_subprocess_launcher_spawn(launcher, &error, program.c_str(), service.c_str(), nullptr);
        g_object_unref(launcher);
        if (!process) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return -1;
        }
        const std::string input = password + "\n";
        const bool ran = g_subprocess_communicate_utf8(process, input.c_str(), nullptr, nullptr, nullptr, &error);
        EXPECT_TRUE(ran) << (error ? error->message : "");
        if (error) g_error_free(error);
        const int status = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
        g_object_unref(process);
        return status;
    }

    TemporaryDirectory directory{"vorn-pam"};
};

TEST_F(KavoPamOwnerAuthenticatorTest, OnlyTheOwnersPasswordIsAccepted) {
    std::filesystem::create_directory(directory / "services");
    writeService("vornkavo");
    EXPECT_EQ(probe("right horse"), 0);
    for (const std::string wrong : {"wrong horse", "", "right horse "}) EXPECT_EQ(probe(wrong), 1) << wrong;
}

TEST_F(KavoPamOwnerAuthenticatorTest, WithoutItsOwnServiceTheDefaultStackDecides) {
    std::filesystem::create_directory(directory / "services");
    writeService("other");
    EXPECT_EQ(probe("right horse"), 0);
    EXPECT_EQ(probe("wrong horse"), 1);
}

TEST_F(KavoPamOwnerAuthenticatorTest, AStackThatCannotCheckLeavesTheLockOn) {
    std::filesystem::create_directory(directory / "services");
    // pam_matrix without a password file answers that the information is unavailable.
    std::ofstream(directory / "services" / "vornkavo") << "auth required " << VORN_PAM_MODULE_DIR << "/pam_matrix.so\n";
    EXPECT_EQ(probe("right horse"), 1);
}

}  // namespace
