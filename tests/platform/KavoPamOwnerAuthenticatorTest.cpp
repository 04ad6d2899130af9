#include "support/unit/TemporaryDirectory.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace {

using vorn::test::TemporaryDirectory;

std::string currentUser() { return getpwuid(getuid())->pw_name; }

// The probe's exit statuses.
constexpr int accepted = 0, refused = 1, uncheckable = 2;

struct ProbeResult {
    int status = -1;
    std::string reason;  // what the check gives the log
};

// A pam_wrapper service folder whose stack checks passwords against a pam_matrix file that
// knows the current user's password as "right horse".
class KavoPamOwnerAuthenticatorTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(directory / "services"); }

    void writeService(const std::string& name) {
        const auto passdb = directory / "passdb";
        std::ofstream(passdb) << currentUser() << ":right horse:" << name << "\n";
        std::ofstream(directory / "services" / name)
            << "auth required " << VORN_PAM_MODULE_DIR << "/pam_matrix.so passdb=" << passdb.string() << "\n";
    }

    // What the probe answers for `password` typed in, checked against PAM service `service`.
    ProbeResult probe(const std::string& password, const std::string& service = "vornkavo") {
        GSubprocessLauncher* launcher =
            g_subprocess_launcher_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE));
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
            return {};
        }
        const std::string input = password + "\n";
        gchar* output = nullptr;
        const bool ran = g_subprocess_communicate_utf8(process, input.c_str(), nullptr, &output, nullptr, &error);
        EXPECT_TRUE(ran) << (error ? error->message : "");
        if (error) g_error_free(error);
        ProbeResult result;
        result.status = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
        result.reason = output ? output : "";
        g_free(output);
        g_object_unref(process);
        return result;
    }

    TemporaryDirectory directory{"vorn-pam"};
};

TEST_F(KavoPamOwnerAuthenticatorTest, OnlyTheOwnersPasswordIsAcceptedAndOthersAreRefused) {
    writeService("vornkavo");
    EXPECT_EQ(probe("right horse").status, accepted);
    for (const std::string wrong : {"wrong horse", "", "right horse "}) {
        const auto result = probe(wrong);
        EXPECT_EQ(result.status, refused) << wrong;
        // The log learns what PAM said, and never the password.
        EXPECT_NE(result.reason.find("vornkavo"), std::string::npos) << result.reason;
        if (!wrong.empty()) EXPECT_EQ(result.reason.find(wrong), std::string::npos) << result.reason;
    }
}

TEST_F(KavoPamOwnerAuthenticatorTest, WithoutItsOwnServiceTheDefaultStackDecides) {
    writeService("other");
    EXPECT_EQ(probe("right horse").status, accepted);
    EXPECT_EQ(probe("wrong horse").status, refused);
}

// None of these systems can say whether the password is right, so typing it again cannot help.
TEST_F(KavoPamOwnerAuthenticatorTest, AStackThatCannotCheckTheOwnerIsToldApartFromAWrongPassword) {
    const std::pair<std::string, std::function<void()>> systems[] = {
        // pam_matrix without a password file answers that the information is unavailable.
        {"a stack without its password database",
         [&] {
             std::ofstream(directory / "services" / "vornkavo")
                 << "auth required " << VORN_PAM_MODULE_DIR << "/pam_matrix.so\n";
         }},
        {"a stack whose module is not installed",
         [&] {
             std::ofstream(directory / "services" / "vornkavo")
                 << "auth required " << (directory / "pam_absent.so").string() << "\n";
         }},
        {"no stack at all", [] {}},
    };
    for (const auto& [system, prepare] : systems) {
        SCOPED_TRACE(system);
        std::filesystem::remove_all(directory / "services");
        std::filesystem::create_directory(directory / "services");
        prepare();
        const auto result = probe("right horse");
        EXPECT_EQ(result.status, uncheckable);
        EXPECT_NE(result.reason.find("PAM service \"vornkavo\""), std::string::npos) << result.reason;
    }
}

}  // namespace
