/*
 * Tests the bus signal by which the program tells others that its data has changed. The test
 * process listens on the bus, runs the real program for some commands and counts the signals it
 * hears. Successful changes to the default store are announced; reads, failures and changes to a
 * store named with --store-dir are not.
 */
#include <gtest/gtest.h>

#include "cli/CliRunner.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using vorn::test::CliRunner;

namespace {

class DataChangedSignal : public ::testing::Test {
protected:
    // Posts a marker after the program ran; once the marker is heard, every earlier post of the
    // program has been heard too (the bus keeps each sender's order and the program flushed).
    int heardAfter(const std::function<void()> action) {
        int changes = 0, markers = 0;
        auto watch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::vornKavo, [&] { ++changes; });
        // The marker uses another application's name, so it is counted apart from the program's
        // own signals.
        auto marker = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::gisk, [&] { ++markers; });
        // Both watches have to be in place before the program runs, or its signals could be
        // missed.
        action();
        VornSuiteCLIBridge::postDataChanged(VornSuiteApp::gisk);
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return markers == 1; }));
        EXPECT_EQ(markers, 1);
        return changes;
    }

    test::PrivateSessionBus bus_;
    CliRunner cli_;
};

TEST_F(DataChangedSignal, ChangesOfTheDefaultStoreAreAnnounced) {
    EXPECT_EQ(heardAfter([&] {
                  EXPECT_EQ(cli_.run({"add", "chat.example.org"}).exitCode, 0);
                  EXPECT_EQ(cli_.run({"dnd", "on"}).exitCode, 0);
                  EXPECT_EQ(cli_.run({"dnd", "on"}).exitCode, 0);  // unchanged, still announced
                  EXPECT_EQ(cli_.run({"rm", "chat.example.org"}).exitCode, 0);
              }),
              4);
    // Shows that the runs wrote the default store, so the four signals belong to it.
    EXPECT_TRUE(std::filesystem::exists(cli_.defaultStoreDir() / "settings.json"));
}

TEST_F(DataChangedSignal, NamedStoreReadsAndFailuresAnnounceNothing) {
    // Three runs on a named store, two reads of the default store, then two changes that fail:
    // seven runs, no signal.
    EXPECT_EQ(heardAfter([&] {
                  EXPECT_EQ(cli_.runOnStore({"add", "chat.example.org"}).exitCode, 0);
                  EXPECT_EQ(cli_.runOnStore({"dnd"}).exitCode, 0);
                  EXPECT_EQ(cli_.runOnStore({"rm", "chat.example.org"}).exitCode, 0);
                  EXPECT_EQ(cli_.run({"status"}).exitCode, 0);
                  EXPECT_EQ(cli_.run({"list"}).exitCode, 0);
                  EXPECT_EQ(cli_.run({"add", "not a url"}).exitCode, 1);
                  EXPECT_EQ(cli_.run({"rm", "missing"}).exitCode, 1);
              }),
              0);
}

// The announcement waits for the file: a change that could not be written is not announced.
TEST_F(DataChangedSignal, AChangeThatNeverReachedTheDiskIsNotAnnounced) {
    std::filesystem::create_directories(cli_.defaultStoreDir().parent_path());
    // The parent exists but the store's own path is a regular file, so the program cannot create
    // its folder and both commands must exit with 1.
    ASSERT_TRUE(writeFileAtomically(cli_.defaultStoreDir(), "a file where the store's folder belongs"));
    EXPECT_EQ(heardAfter([&] {
                  EXPECT_EQ(cli_.run({"add", "chat.example.org"}).exitCode, 1);
                  EXPECT_EQ(cli_.run({"dnd", "on"}).exitCode, 1);
              }),
              0);
}

TEST_F(DataChangedSignal, WithoutASessionBusTheProgramSaysNothingAboutIt) {
    test::TemporaryDirectory runtime{"vorn-no-bus"};
    cli_.setEnv("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // D-Bus clients also look for a socket named bus in XDG_RUNTIME_DIR; an empty folder closes
    // that way too.
    cli_.setEnv("XDG_RUNTIME_DIR", runtime.path().string());
    auto r = cli_.run({"dnd", "on"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "VornKavo Do Not Disturb is now ON\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
