/*
 * Exercises the bus through which the suite's apps share status snapshots and live tiles: files in
 * one folder hold the data, and signals tell peers to look again. Fixture tests publish through
 * bus_ and read back with a "now" and an age limit of their own, so staleness is tested without
 * waiting. Tests that count signals start a private session bus before they observe, then run the
 * main context until the callbacks have come. The drop-target test is plain geometry and needs
 * neither files nor signals.
 */
#include "kit/System/VornSuiteTelemetryBus.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/SuiteWorld.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;
using namespace std::chrono_literals;
using A = VornSuiteApp;

namespace {

// The files keep whole seconds, so a time with fractions would not come back equal to what was
// published.
std::chrono::system_clock::time_point wholeSecondsNow() {
    return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The sender defaults to this process because a reader drops a status whose writer is no longer
// alive.
BrevikLiveStatus brevikStatus(std::chrono::system_clock::time_point at, std::int32_t pid = ::getpid()) {
    BrevikLiveStatus s;
    s.timestamp = at;
    s.senderPID = pid;
    s.physicalTotalBytes = 16'000'000'000;
    s.physicalUsedBytes = 9'000'000'000;
    s.swapTotalBytes = 1'000'000'000;
    s.swapUsedBytes = 100;
    s.swapFileCount = 3;
    s.pressureLevel = "critical";
    s.activeDiskPoolCount = 1;
    s.diskPoolVirtualBytes = 8'000'000'000;
    s.diskPoolNames = {"pool-a"};
    s.frozenAppCount = 2;
    s.frozenPIDs = {10, 11};
    return s;
}

VornLiveActivityTile tile(A app, std::int64_t priority, std::chrono::system_clock::time_point at,
                          std::int32_t pid = ::getpid()) {
    return VornLiveActivityTile::make(app, at, pid, "T", "T", std::string(rawValue(app)), std::nullopt, std::nullopt,
                                      std::nullopt, VornLiveActivityTile::Tone::neutral, priority);
}

class TelemetryBusTest : public ::testing::Test {
protected:
    // Must stay above bus_, whose folder path is taken from it: members are built in the order of
    // their declaration.
    test::SuiteWorld world_;
    VornSuiteTelemetryBus bus_{world_.path("telemetry")};
};

TEST_F(TelemetryBusTest, StatusesLieInPrivateFilesAndAreReadWhileFresh) {
    const auto now = wholeSecondsNow();
    // Building the bus creates nothing; the folder appears with the first publish, open to its
    // owner only.
    EXPECT_FALSE(std::filesystem::exists(world_.path("telemetry")));
    ASSERT_TRUE(bus_.publishBrevikStatus(brevikStatus(now), false));
    EXPECT_EQ(test::fileModeOf(world_.path("telemetry")), 0700u);
    EXPECT_EQ(test::fileModeOf(world_.path("telemetry/brevik-live.json")), 0600u);

    // The age limit is inclusive: with a limit of 30, a status 30 seconds old is still read and
    // one of 31 is not.
    EXPECT_EQ(bus_.readBrevikStatus(now + 30s, 30), brevikStatus(now));
    EXPECT_FALSE(bus_.readBrevikStatus(now + 31s, 30));
    EXPECT_TRUE(std::filesystem::exists(world_.path("telemetry/brevik-live.json")));  // readers change nothing

    TandroLiveStatus tandro{.timestamp = now, .senderPID = ::getpid(), .thermalState = "nominal"};
    ASSERT_TRUE(bus_.publishTandroStatus(tandro));
    EXPECT_EQ(bus_.readTandroStatus(now, 5), tandro);
    EXPECT_FALSE(bus_.readSkarnStatus(now, 5));

    // Another folder that happens to hold a date with fractions: not the suite's form.
    auto file = brevikStatus(now).toJSON();
    file["timestamp"] = "2026-03-01T10:00:00.5Z";
    ASSERT_TRUE(writeFileAtomically(world_.path("telemetry/brevik-live.json"), file.dump()));
    // The limit of 1e9 seconds, over thirty years, keeps age from being the reason for the
    // refusal, which leaves the fraction.
    EXPECT_FALSE(bus_.readBrevikStatus(now, 1e9));

    // This app has no status file, so clearing it must simply do nothing. Clearing brevik
    // afterwards removes its own file and leaves tandro's in place.
    bus_.clearStatus(A::welmo);
    EXPECT_FALSE(bus_.statusFile(A::welmo));
    bus_.clearStatus(A::brevik);
    EXPECT_FALSE(std::filesystem::exists(world_.path("telemetry/brevik-live.json")));
    EXPECT_TRUE(std::filesystem::exists(world_.path("telemetry/tandro-live.json")));
}

TEST_F(TelemetryBusTest, AStatusWhoseWriterIsGoneIsStale) {
    // A real second process is needed, since this one cannot be both the reader and a writer that
    // has quit. Its first line is its PID, and the test relies on the status being written by the
    // time that line arrives.
    test::LineProcess writer(
        {test::builtProgram("vorn_suite_peer"), "publish-brevik", world_.path("telemetry").string()});
    const auto announced = writer.nextLine();
    ASSERT_TRUE(announced);
    const auto now = std::chrono::system_clock::now();
    const auto peer = std::stoi(*announced);
    ASSERT_TRUE(bus_.readBrevikStatus(now, 60));
    EXPECT_EQ(bus_.readBrevikStatus(now, 60)->senderPID, peer);
    writer.finish();  // the writer quits
    // The time and the limit are those of the successful read above, so only the writer's exit can
    // explain the different answer.
    EXPECT_FALSE(bus_.readBrevikStatus(now, 60));
    EXPECT_FALSE(VornSuiteTelemetryBus::isPIDAlive(peer));
    EXPECT_TRUE(std::filesystem::exists(world_.path("telemetry/brevik-live.json")));
}

TEST_F(TelemetryBusTest, UpdatesAreAnnouncedOnlyWhereAsked) {
    test::PrivateSessionBus session;
    int updates = 0;
    auto watch = VornSuiteTelemetryBus::observeTelemetryUpdates([&] { ++updates; });
    const auto now = wholeSecondsNow();
    // One update is expected from these four calls: Tandro and Skarn are published without asking
    // for a signal, the first Calvo call declines it, and the second uses Calvo's default. PID 1
    // does not matter because nothing is read back.
    bus_.publishTandroStatus({.timestamp = now, .senderPID = 1});
    bus_.publishSkarnStatus({.timestamp = now, .senderPID = 1});
    bus_.publishCalvoStatus({.timestamp = now, .senderPID = 1}, false);
    bus_.publishCalvoStatus({.timestamp = now, .senderPID = 1});
    // Signals arrive in order: by the time this one is here, any earlier one would have been too.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return updates >= 1; }));
    EXPECT_EQ(updates, 1);

    // A write that fails says so, and peers are still told to look.
    ASSERT_TRUE(writeFileAtomically(world_.path("blocked"), "a file, not a folder"));
    // A regular file stands where the folder belongs, so nothing can be created below it, not even
    // by root, whom permission bits would not stop.
    VornSuiteTelemetryBus blocked(world_.path("blocked"));
    EXPECT_FALSE(blocked.publishBrevikStatus(brevikStatus(now)));
    EXPECT_FALSE(blocked.publishLiveTile(tile(A::kestrin, 1, now)));
    // The count goes on from 1, and each of the two failed publishes adds one.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return updates == 3; }));
}

TEST_F(TelemetryBusTest, LiveTilesAreReadFreshAndInOrder) {
    const auto now = wholeSecondsNow();
    EXPECT_TRUE(bus_.readLiveTiles(now, 30).empty());
    ASSERT_TRUE(bus_.publishLiveTile(tile(A::kestrin, 1, now - 10s), false));
    ASSERT_TRUE(bus_.publishLiveTile(tile(A::zubrik, 5, now - 20s), false));
    ASSERT_TRUE(bus_.publishLiveTile(tile(A::brevik, 5, now - 5s), false));
    // This tile and the next have the highest priority, 9, so they would lead the list if the
    // filter let them through.
    ASSERT_TRUE(bus_.publishLiveTile(tile(A::ostrik, 9, now - 60s), false));  // too old
    ASSERT_TRUE(bus_.publishLiveTile(tile(A::calvo, 9, now, 0), false));      // no sender
    EXPECT_EQ(test::fileModeOf(world_.path("telemetry/LiveTiles")), 0700u);

    const auto folder = world_.path("telemetry/LiveTiles");
    const auto upper = tile(A::gisk, 3, now).toJSON().dump();
    // The extension counts in any case, and the file name need not match the tile's app. The
    // hidden file and the .txt hold valid, fresh tiles and are skipped for their names alone; the
    // broken one must not spoil the rest.
    ASSERT_TRUE(writeFileAtomically(folder / "OTHER.JSON", upper));
    ASSERT_TRUE(writeFileAtomically(folder / ".hidden.json", tile(A::heppa, 9, now).toJSON().dump()));
    ASSERT_TRUE(writeFileAtomically(folder / "notes.txt", tile(A::heppa, 9, now).toJSON().dump()));
    ASSERT_TRUE(writeFileAtomically(folder / "broken.json", "{"));

    std::vector<std::string> order;
    for (const auto& t : bus_.readLiveTiles(now, 30)) order.emplace_back(t.id());
    // Higher priority comes first. Brevik and Zubrik share 5, and Brevik's tile, 5 seconds old,
    // precedes Zubrik's of 20 seconds.
    EXPECT_EQ(order, (std::vector<std::string>{"Brevik", "Zubrik", "Gisk", "Kestrin"}));

    bus_.clearLiveTile(A::brevik);
    EXPECT_EQ(bus_.readLiveTiles(now, 30).size(), 3u);
}

TEST(TelemetryBusSignals, DockHoverTargetsReachObserversOnlyAsMiniOrStudio) {
    test::PrivateSessionBus session;
    std::vector<std::optional<std::string>> seen;
    auto watch = VornSuiteTelemetryBus::observeKestrinDockHover([&](auto target) { seen.push_back(target); });
    // An unknown word is delivered as nullopt rather than dropped, so five posts give five
    // callbacks. Case matters: "Studio" is unknown.
    for (const auto& sent : std::vector<std::optional<std::string>>{"mini", std::nullopt, "Studio", "studio", "none"})
        VornSuiteTelemetryBus::postKestrinDockHoverTarget(sent);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return seen.size() == 5; }));
    EXPECT_EQ(seen,
              (std::vector<std::optional<std::string>>{"mini", std::nullopt, std::nullopt, "studio", std::nullopt}));
}

TEST(TelemetryBusDropTest, CentreOrAFifthOfTheArea) {
    // The two overlap from x = 50 to 100. The first case has its centre at (60, 50), inside both,
    // and mini wins.
    const VornScreenRect mini{0, 0, 100, 100}, studio{50, 0, 200, 100};
    struct Case {
        VornScreenRect dragged;
        std::optional<VornScreenRect> mini, studio;
        std::optional<std::string> target;
    };
    // With the centre outside, an overlap of 2200 out of 10000 is enough and 2100 is not. The
    // share is not measured against the target: the 2 x 2 one is fully covered in both of its
    // first cases, yet is hit only with the centre at (0, 1), not at (2, 1). A frame or target 1
    // unit thin never counts here, even with the centre inside.
    const Case cases[] = {
        {{10, 0, 100, 100}, mini, studio, "mini"},              // centre inside both
        {{78, 0, 100, 100}, mini, std::nullopt, "mini"},        // a 22 x 100 strip
        {{79, 0, 100, 100}, mini, std::nullopt, std::nullopt},  // 21 x 100
        {{79, 0, 100, 100}, mini, VornScreenRect{150, 0, 100, 100}, "studio"},
        {{0, 0, 1, 100}, mini, studio, std::nullopt},  // a frame 1 wide
        {{0, 0, 50, 50}, VornScreenRect{0, 0, 100, 1}, std::nullopt, std::nullopt},
        {{100, 0, 50, 50}, mini, std::nullopt, std::nullopt},  // touching edges only
        // A small target: the centre decides, on its minimum edges but not on its maximum ones.
        {{-50, -49, 100, 100}, VornScreenRect{0, 0, 2, 2}, std::nullopt, "mini"},
        {{-48, -49, 100, 100}, VornScreenRect{0, 0, 2, 2}, std::nullopt, std::nullopt},
        {{-50, -49, 100, 100}, VornScreenRect{2, 2, -2, -2}, std::nullopt, "mini"},  // sizes taken as absolute
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornSuiteTelemetryBus::detectDockDropTarget(c.dragged, c.mini, c.studio), c.target)
            << c.dragged.x << "," << c.dragged.width;
}

}  // namespace
