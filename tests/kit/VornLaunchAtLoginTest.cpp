#include "kit/System/VornLaunchAtLogin.hpp"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using vorn::VornAutostartEntry;
using vorn::VornLaunchAtLogin;

namespace {

class VornLaunchAtLoginTest : public ::testing::Test {
protected:
    vorn::test::TemporaryDirectory temp_;
    vorn::test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (temp_ / "config").string()};

    VornLaunchAtLogin launcherFor(const fs::path& executable) const {
        return VornLaunchAtLogin(VornAutostartEntry{"com.example.app", "Example", executable, "com.example.app"});
    }
    fs::path entryFile() const { return temp_ / "config" / "autostart" / "com.example.app.desktop"; }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// The session reads the entry with the same rules GIO launches it by: the program must start with
// exactly its own path, whatever characters the path holds.
TEST_F(VornLaunchAtLoginTest, TheSessionStartsExactlyTheProgramNamedWhateverItsPathHolds) {
    const std::string folderNames[] = {"bin", R"(My Apps/odd "name" $HOME `x` back\slash 'q' ~#;&|)"};
    for (const auto& folderName : folderNames) {
        SCOPED_TRACE(folderName);
        const fs::path program = temp_ / folderName / "vornkavo app";
        const fs::path marker = temp_ / "started";
        fs::remove(marker);
        write(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.string() + "'\n");
        fs::permissions(program, fs::perms::owner_all);

        const auto launcher = launcherFor(program);
        ASSERT_TRUE(launcher.setEnabled(true));
        EXPECT_TRUE(launcher.isEnabled());
        EXPECT_EQ(launcher.entryFile(), entryFile());

        GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entryFile().c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "Example");
        GError* error = nullptr;
        ASSERT_TRUE(g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error)) << error->message;
        g_object_unref(info);
        ASSERT_TRUE(
            vorn::test::iterateMainContextUntil([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
        std::ifstream in(marker);
        const std::string started((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(started, program.string());
    }
}

// GIO checks that the program exists before it expands field codes, so a "%" cannot be started
// through it either way; the entry still follows the rules, where "%%" stands for "%".
TEST_F(VornLaunchAtLoginTest, APercentSignIsDoubledSoItNeverReadsAsAFieldCode) {
    ASSERT_TRUE(launcherFor("/opt/100% sure/app").setEnabled(true));
    GKeyFile* keys = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(keys, entryFile().c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    EXPECT_STREQ(exec, R"("/opt/100%% sure/app")");
    g_free(exec);
    g_key_file_free(keys);
}

TEST_F(VornLaunchAtLoginTest, OffRemovesTheEntryAndAMissingEntryIsAlreadyOff) {
    const auto launcher = launcherFor("/usr/bin/true");
    EXPECT_FALSE(launcher.isEnabled());
    EXPECT_TRUE(launcher.setEnabled(false));  // nothing there: fine, and nothing is created
    EXPECT_FALSE(fs::exists(entryFile().parent_path()));

    ASSERT_TRUE(launcher.setEnabled(true));
    ASSERT_TRUE(launcher.setEnabled(true));  // replaced, not duplicated
    EXPECT_EQ(std::distance(fs::directory_iterator(entryFile().parent_path()), fs::directory_iterator()), 1);
    ASSERT_TRUE(launcher.setEnabled(false));
    EXPECT_FALSE(fs::exists(entryFile()));
    EXPECT_FALSE(launcher.isEnabled());
}

TEST_F(VornLaunchAtLoginTest, TheDesktopsHiddenKeyTurnsAnEntryOffAndAnyOtherFileCountsAsOn) {
    const auto launcher = launcherFor("/usr/bin/true");
    struct Case {
        const char* content;
        bool enabled;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nName=Example\nExec=true\nHidden=true\n", false},
        {"[Desktop Entry]\nType=Application\nName=Example\nExec=true\nHidden=false\n", true},
        {"not a key file at all \x01\x02", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        write(entryFile(), c.content);
        EXPECT_EQ(launcher.isEnabled(), c.enabled);
    }
    // Turning it on replaces whatever was there, a hidden entry included.
    write(entryFile(), cases[0].content);
    ASSERT_TRUE(launcher.setEnabled(true));
    EXPECT_TRUE(launcher.isEnabled());
}

TEST_F(VornLaunchAtLoginTest, FailuresAreReportedAndLeaveTheRealStateReadable) {
    const auto launcher = launcherFor("/usr/bin/true");
    // The autostart folder's name is taken by a file: nothing can be written.
    write(entryFile().parent_path(), "in the way");
    const auto on = launcher.setEnabled(true);
    ASSERT_FALSE(on);
    EXPECT_NE(on.error().message.find("autostart"), std::string::npos);
    EXPECT_FALSE(launcher.isEnabled());

    // The entry cannot be removed (root ignores permissions, so a non-empty folder stands in): off
    // says so, and the entry still reads as on.
    fs::remove(entryFile().parent_path());
    write(entryFile() / "keeps it", "x");
    const auto off = launcher.setEnabled(false);
    ASSERT_FALSE(off);
    EXPECT_NE(off.error().code, 0);
    EXPECT_TRUE(launcher.isEnabled());
}

}  // namespace
