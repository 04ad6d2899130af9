/*
 * Switches launch at login on and off through KavoLoginItemManager and looks at the autostart
 * entry this leaves on disk. XDG_CONFIG_HOME points into a temporary folder, so the real login
 * items are not touched.
 */
#include "platform/KavoLoginItemManager.hpp"

#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class KavoLoginItemManagerTest : public ::testing::Test {
protected:
    vorn::test::TemporaryDirectory temp_;
    // Built from temp_, as are the logger and the entry's path, so temp_ has to be declared first.
    vorn::test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (temp_ / "config").string()};
    vorn::VornAppLogger logger_{"VornKavo", temp_ / "logs"};
    fs::path entry_ = temp_ / "config" / "autostart" / "com.quillmere.vornkavo.desktop";
};

TEST_F(KavoLoginItemManagerTest, TheEntryStartsThisProgramAndOutlivesTheProcessThatWroteIt) {
    vorn::KavoLoginItemManager manager(logger_);
    ASSERT_TRUE(manager.setEnabled(true));
    const auto text = vorn::readWholeFile(entry_);
    ASSERT_TRUE(text);
    // In a test run /proc/self/exe is the test binary, so its path, in quotes, is what the entry
    // has to start.
    EXPECT_NE(text->find("Exec=\"" + fs::read_symlink("/proc/self/exe").string() + "\""), std::string::npos);
    EXPECT_NE(text->find("Name=VornKavo"), std::string::npos);

    EXPECT_TRUE(vorn::KavoLoginItemManager(logger_).exists());  // as the next start reads it
    ASSERT_TRUE(manager.setEnabled(false));
    EXPECT_FALSE(vorn::KavoLoginItemManager(logger_).exists());
}

TEST_F(KavoLoginItemManagerTest, AnEntryThatCannotBeRemovedIsAFailureWithItsReasonLogged) {
    // Makes the entry's own path a folder with another folder in it. Plain removal fails on a
    // folder that is not empty, even for root, so the failure does not depend on who runs the
    // test.
    fs::create_directories(entry_ / "in the way");
    vorn::KavoLoginItemManager manager(logger_);
    EXPECT_FALSE(manager.setEnabled(false));
    EXPECT_TRUE(manager.exists());
    const auto entries = logger_.recentEntries(1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("Launch at login not changed: cannot remove"), std::string::npos);
}

}  // namespace
