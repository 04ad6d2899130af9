/*
 * Checks the registry of sibling apps and the signal that tells other processes an app's data has
 * changed. The registry maps each app to a raw name, which is also its JSON form, and to an
 * identifier and a symbol. The signal name comes from the app's name in lower case; posting sends
 * it on the session bus, and an observation calls back from the main loop until it is cancelled.
 * The bus tests therefore post first and then iterate the main context, and the last one shows
 * what is left without a bus.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"

using namespace vorn;

TEST(VornSuiteApp, RegistryKeysAndJSONForm) {
    const auto& all = allSuiteApps();
    EXPECT_EQ(all.size(), 50u);
    EXPECT_EQ(all.front(), VornSuiteApp::skarn);
    EXPECT_EQ(all.back(), VornSuiteApp::vornKavo);
    // Every raw value must lead back to its own app, which also rules out two apps sharing one
    // name.
    for (auto app : all) EXPECT_EQ(suiteAppFromRawValue(rawValue(app)), app);

    EXPECT_EQ(suiteAppFromRawValue("Brevik"), VornSuiteApp::brevik);
    // Lookup is case-sensitive and has no default, so a misspelt or empty name gives no app.
    EXPECT_FALSE(suiteAppFromRawValue("brevik"));
    EXPECT_FALSE(suiteAppFromRawValue(""));
    EXPECT_EQ(bundleIdentifier(VornSuiteApp::vornKavo), "com.quillmere.vornkavo");
    EXPECT_EQ(bundleIdentifier(VornSuiteApp::stibb), "com.quillmere.stibb");
    EXPECT_EQ(symbolName(VornSuiteApp::vornKavo), "bubble.left.and.bubble.right.fill");
    EXPECT_EQ(symbolName(VornSuiteApp::trelling), "externaldrive.badge.checkmark");

    EXPECT_EQ(suiteAppToJSON(VornSuiteApp::brevik), nlohmann::json("Brevik"));
    EXPECT_EQ(suiteAppFromJSON(nlohmann::json("VornKavo")), VornSuiteApp::vornKavo);
    EXPECT_FALSE(suiteAppFromJSON(nlohmann::json("VORNKAVO")));
    // A number is refused even if it would be a valid position: with 50 apps, 49 is the index of
    // the last.
    EXPECT_FALSE(suiteAppFromJSON(nlohmann::json(49)));
}

TEST(VornSuiteCLIBridge, DataChangedNameIsLowerCased) {
    EXPECT_EQ(VornSuiteCLIBridge::dataChangedNotificationName(VornSuiteApp::vornKavo),
              "com.quillmere.suite.datachanged.vornkavo");
    EXPECT_EQ(VornSuiteCLIBridge::dataChangedNotificationName(VornSuiteApp::brevik),
              "com.quillmere.suite.datachanged.brevik");
}

class DataChangedOnTheBus : public ::testing::Test {
protected:
    // Each test has a bus to itself, so its counts cannot include signals posted by other tests or
    // by the desktop.
    test::PrivateSessionBus bus_;
};

TEST_F(DataChangedOnTheBus, EveryPostForTheAppReachesItsListenerOnly) {
    int kavo = 0, brevik = 0;
    auto kavoWatch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::vornKavo, [&] { ++kavo; });
    auto brevikWatch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::brevik, [&] { ++brevik; });
    ASSERT_TRUE(kavoWatch.active());

    // Brevik is posted before the two others. Signals from one sender arrive in order, so once the
    // second vornKavo signal is counted, the brevik count is final as well.
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::brevik);
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return kavo == 2; }));
    EXPECT_EQ(brevik, 1);
}

TEST_F(DataChangedOnTheBus, CancelledObservationHearsNothingMore) {
    int kavo = 0, sentinel = 0;
    auto kavoWatch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::vornKavo, [&] { ++kavo; });
    // A missing signal cannot be waited for, so a second observer marks the point at which it
    // would have arrived.
    auto sentinelWatch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::gisk, [&] { ++sentinel; });

    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return kavo == 1; }));
    kavoWatch.cancel();
    EXPECT_FALSE(kavoWatch.active());
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    // Posted after the signal that must not be heard. When this one arrives, the earlier one has
    // already passed, and a count still at 1 proves the cancellation.
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::gisk);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return sentinel == 1; }));
    EXPECT_EQ(kavo, 1);
}

// Both variables have to go: without an address, GLib looks for a bus socket in the runtime
// folder, so that is pointed at a folder that does not exist. Posting must then return quietly,
// and observing gives a handle that is inactive from the start.
TEST(VornSuiteBusSignal, WithoutASessionBusPostingIsSilentAndObservingInactive) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-vorn-runtime", 1);
    EXPECT_FALSE(VornSuiteBusSignal::sessionBusAvailable());
    VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
    auto watch = VornSuiteCommandBus::observeDataChanged(VornSuiteApp::vornKavo, [] {});
    EXPECT_FALSE(watch.active());
}
