/*
 * Checks how the live status records are read from JSON, written back, limited and summarised.
 * Record tests start from a full or minimal file, alter a key through with() or without(), and see
 * whether fromJSON accepts it; accepted records must survive toJSON and fromJSON unchanged.
 * Brevik, Tandro, Calvo and Ostrik records carry out-of-range figures as read, while Kestrin and
 * Zubrik fill missing keys with defaults and clamp on reading. Tiles are clamped by make but not
 * by fromJSON. The fixed time t0 serves as both the clock and the files' timestamp.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "kit/System/BrevikLiveStatus.hpp"
#include "kit/System/CalvoLiveStatus.hpp"
#include "kit/System/KestrinLiveStatus.hpp"
#include "kit/System/OstrikLiveStatus.hpp"
#include "kit/System/SkarnLiveStatus.hpp"
#include "kit/System/TandroLiveStatus.hpp"
#include "kit/System/VornLiveActivityTile.hpp"
#include "kit/System/VornSuiteJSON.hpp"
#include "kit/System/ZubrikLiveStatus.hpp"

using namespace vorn;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Dereferenced unchecked, so the text must be one that parse accepts. The time point the tests
// calculate with is t0.value.
const auto t0 = *VornSuiteDate::parse("2026-03-01T10:00:00Z");
// The same instant as t0 and to be changed with it: the minimal-file tests compare the timestamp
// they read with t0.value.
const std::string t0Text = "2026-03-01T10:00:00Z";

// The id of a process that has ended.
std::int32_t goneProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    // Waiting also reaps the child. Until then it is a zombie whose id still counts as existing,
    // and the record would look alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// `base` with `key` removed (a null json) or set.
json with(json base, const std::string& key, const json& value) {
    // A null for an absent key leaves the json as it is; for a present key it is stored as an
    // explicit null, as with isPlaying in the Ostrik test. Use without() to drop a key.
    if (value.is_null() && !base.contains(key)) return base;
    base[key] = value;
    return base;
}
// Works on a copy, so the caller's json keeps the key. Erasing an absent key does nothing.
json without(json base, const std::string& key) {
    base.erase(key);
    return base;
}

// Holds the required keys but no offloadProgress, plus one unknown key that reading must ignore.
// The pool has virtual bytes but a count of zero, which the derived-figures test relies on.
json brevikFile() {
    return json::parse(R"({"timestamp": "2026-03-01T10:00:00Z", "senderPID": 42, "physicalTotalBytes": 16000000000,
        "physicalUsedBytes": 9000000000, "compressedBytes": 1000000000, "usedPercent": 56.25, "swapTotalBytes": 2000000000,
        "swapUsedBytes": 500000, "swapFileCount": 2, "swapEncrypted": true, "pressureLevel": "warning", "healthScore": 80,
        "activeDiskPoolCount": 0, "diskPoolVirtualBytes": 8000000000, "diskPoolActualDiskBytes": 0, "diskPoolNames": [],
        "mountedSparseDiskCount": 0, "sparseDiskVirtualBytes": 0, "sparseDiskActualBytes": 0, "sparseDiskNames": [],
        "mountedRAMDiskCount": 0, "ramDiskTotalBytes": 0, "ramDiskNames": [], "frozenAppCount": 1, "frozenPIDs": [77],
        "reclaimedFromFrozenBytes": 300000000, "unknownKey": "ignored"})");
}

// totalSteps 0 and fractionCompleted 1.5 lie outside what normalized() allows, so a test can tell
// plain reading from clamping.
json progressFile() {
    return json::parse(R"({"timestamp": "2026-03-01T10:00:00Z", "isRunning": true, "isCompletedSummary": false,
        "stepIndex": 2, "totalSteps": 0, "fractionCompleted": 1.5, "phaseTitleEN": "Freezing", "phaseTitleTR": "Donduruluyor",
        "detailEN": "", "detailTR": "", "allocatedBytes": 10, "targetBytes": 20, "frozenAppNames": ["Safari"],
        "livePressure": "warning"})");
}

TEST(LiveStatusFreshness, AgeEitherWaySenderIdAndLiveness) {
    const auto now = t0.value;
    struct Case {
        std::chrono::system_clock::time_point timestamp;
        std::int32_t pid;
        bool fresh;
    };
    // The limit of 18 s is inclusive and holds both ways, so a sender's clock may run ahead as far
    // as it may lag. To kill(), 0 and -1 mean groups of processes, so neither can identify a
    // sender.
    const Case cases[] = {
        {now - 18s, ::getpid(), true},
        {now + 18s, ::getpid(), true},
        {now - 18500ms, ::getpid(), false},
        {now + 19s, ::getpid(), false},
        {now, 0, false},
        {now, -1, false},
        {now, goneProcess(), false},
        {now, 1, true},  // init: alive, even when it may not be signalled
    };
    for (const auto& c : cases)
        EXPECT_EQ(vornLiveRecordIsFresh(c.timestamp, c.pid, now, 18), c.fresh)
            << c.pid << " " << std::chrono::duration<double>(c.timestamp - now).count();
    // A NaN limit makes nothing fresh, not even a record of age zero from a live process.
    EXPECT_FALSE(vornLiveRecordIsFresh(now, ::getpid(), now, NAN));
}

TEST(BrevikLiveStatus, ReadsStrictlyAndCarriesTheOptionalProgress) {
    auto status = BrevikLiveStatus::fromJSON(brevikFile());
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_FALSE(status->offloadProgress);
    // A missing progress is left out of the output, not written as null.
    EXPECT_FALSE(status->toJSON().contains("offloadProgress"));
    EXPECT_EQ(BrevikLiveStatus::fromJSON(with(brevikFile(), "offloadProgress", nullptr)), status);
    EXPECT_EQ(BrevikLiveStatus::fromJSON(status->toJSON()), status);

    // One missing required key fails the whole record; no default is filled in.
    for (const char* key : {"healthScore", "timestamp", "frozenPIDs", "swapEncrypted"})
        EXPECT_FALSE(BrevikLiveStatus::fromJSON(without(brevikFile(), key))) << key;
    // The timestamp must be in whole seconds.
    EXPECT_FALSE(BrevikLiveStatus::fromJSON(with(brevikFile(), "timestamp", "2026-03-01T10:00:00.250Z")));
    // 2^32 does not fit a 32-bit process id and is refused, not cut down to 0.
    EXPECT_FALSE(BrevikLiveStatus::fromJSON(with(brevikFile(), "senderPID", 4294967296LL)));
    // A faulty nested progress fails the outer record too, instead of being dropped.
    EXPECT_FALSE(
        BrevikLiveStatus::fromJSON(with(brevikFile(), "offloadProgress", without(progressFile(), "livePressure"))));

    auto withProgress = BrevikLiveStatus::fromJSON(with(brevikFile(), "offloadProgress", progressFile()));
    ASSERT_TRUE(withProgress);
    EXPECT_EQ(withProgress->offloadProgress->totalSteps, 0);  // read as it stands
    EXPECT_EQ(withProgress->offloadProgress->fractionCompleted, 1.5);
    // Equality takes in the nested progress; the two records differ in nothing else.
    EXPECT_NE(*withProgress, *status);
    EXPECT_EQ(BrevikLiveStatus::fromJSON(withProgress->toJSON()), withProgress);
}

TEST(BrevikLiveStatus, DerivedFiguresAndTheSendersLimits) {
    auto status = *BrevikLiveStatus::fromJSON(brevikFile());
    EXPECT_FALSE(status.hasVirtualDiskExpansion());  // byte figures alone mean nothing
    // Mounted or active counts decide here: the 8,000,000,000 virtual bytes with a pool count of 0
    // gave false, and a single RAM disk makes it true.
    status.mountedRAMDiskCount = 1;
    EXPECT_TRUE(status.hasVirtualDiskExpansion());
    status.sparseDiskVirtualBytes = 1000;
    // 8,000,000,000 bytes from the disk pool plus 1,000 from the sparse disk.
    EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), 8000001000);
    status.diskPoolActualDiskBytes = INT64_MAX;
    status.sparseDiskActualBytes = 5;
    // The sum stops at INT64_MAX; adding the 5 plainly would overflow a signed integer.
    EXPECT_EQ(status.totalVirtualDiskActualBytes(), INT64_MAX);

    auto progress = *BrevikOffloadLiveProgress::fromJSON(progressFile(), "progress");
    // Each row is the given steps and fraction, then the kept ones. Steps are raised to at least 1
    // and the fraction is held within 0 to 1, so -3 and 1.7 become 1 and 1.
    const std::tuple<std::int64_t, double, std::int64_t, double> limits[] = {
        {0, -0.2, 1, 0}, {-3, 1.7, 1, 1}, {4, 0.45, 4, 0.45}};
    for (const auto& [steps, fraction, keptSteps, keptFraction] : limits) {
        progress.totalSteps = steps;
        progress.fractionCompleted = fraction;
        EXPECT_EQ(progress.normalized().totalSteps, keptSteps);
        EXPECT_EQ(progress.normalized().fractionCompleted, keptFraction);
    }
}

TEST(TandroAndSkarnLiveStatus, OptionalFiguresAndTheHeadlineTemperature) {
    // Leaves out the optional temperatures and gives a null fan speed, which must read like an
    // absent one.
    const auto minimal = json::parse(R"({"timestamp": "2026-03-01T10:00:00Z", "senderPID": 7, "cpuTotalPercent": 140,
        "gpuTotalPercent": 3, "memoryUsedPercent": 50, "swapUsedBytes": -1, "healthScore": 90, "thermalState": "nominal",
        "fanMaxRPM": null})");
    auto tandro = TandroLiveStatus::fromJSON(minimal);
    ASSERT_TRUE(tandro) << tandro.error().message;
    EXPECT_FALSE(tandro->fanMaxRPM);
    EXPECT_EQ(tandro->cpuTotalPercent, 140);  // carried as it is
    // Absent figures stay absent on writing, including the one that came in as null.
    for (const char* key : {"cpuTempCelsius", "fanMaxRPM", "nvmeHealthPercent"})
        EXPECT_FALSE(tandro->toJSON().contains(key)) << key;
    EXPECT_EQ(TandroLiveStatus::fromJSON(with(minimal, "fanMaxRPM", 1800))->fanMaxRPM, 1800);
    EXPECT_FALSE(TandroLiveStatus::fromJSON(without(minimal, "thermalState")));

    struct Temps {
        std::optional<double> cpu, soc, gpu, headline;
    };
    // The order is cpu, soc, gpu, whichever is there first and not the hottest: 61.5 wins over a
    // gpu at 70. With no reading at all there is no headline.
    for (const auto& t : {Temps{61.5, 58, 70, 61.5}, Temps{{}, 58, 70, 58}, Temps{{}, {}, 70, 70}, Temps{}}) {
        tandro->cpuTempCelsius = t.cpu;
        tandro->socTempCelsius = t.soc;
        tandro->gpuTempCelsius = t.gpu;
        EXPECT_EQ(tandro->headlineTempCelsius(), t.headline);
    }

    const auto skarnFile =
        json::parse(R"({"timestamp": "2026-03-01T10:00:00Z", "senderPID": 7, "totalProcessCount": 400,
        "unresponsiveCount": 1, "problematicCount": 3, "unresponsiveAppNames": ["Mail"], "memoryLeakCount": 0,
        "autoFrozenPIDs": [9, 10], "reclaimedFocusBytes": 0, "listeningPortCount": 12})");
    auto skarn = SkarnLiveStatus::fromJSON(skarnFile);
    ASSERT_TRUE(skarn) << skarn.error().message;
    EXPECT_FALSE(skarn->activeFocusProfileName);
    // An empty profile name is kept as empty text, distinct from no name.
    EXPECT_EQ(SkarnLiveStatus::fromJSON(with(skarnFile, "activeFocusProfileName", ""))->activeFocusProfileName, "");
    EXPECT_FALSE(SkarnLiveStatus::fromJSON(without(skarnFile, "reclaimedFocusBytes")));
    EXPECT_EQ(SkarnLiveStatus::fromJSON(skarn->toJSON()), skarn);
}

TEST(CalvoLiveStatus, ChannelsCountsAndLimits) {
    // Volume 3 is above the channel limit of 2, so reading it back shows that fromJSON does not
    // clamp.
    const auto channel = [](bool playing, bool muted) {
        return json{{"id", "c"},        {"bundleID", "b"}, {"appName", "A"}, {"isPlayingAudio", playing},
                    {"isMuted", muted}, {"volume", 3},     {"rmsLevel", 0.5}};
    };
    json file{{"timestamp", t0Text},
              {"senderPID", 5},
              {"masterVolume", 1.4},
              {"outputDeviceName", "Speakers"},
              {"channels", {channel(true, false), channel(true, true), channel(false, false), channel(false, true)}}};
    auto status = CalvoLiveStatus::fromJSON(file);
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_EQ(status->masterVolume, 1.4);
    EXPECT_EQ(status->channels[0].volume, 3);
    // Two channels play, but one of them is muted and does not count. The muted count ignores
    // playing, so it takes in the second and fourth channels.
    EXPECT_EQ(status->activePlayingCount(), 1);
    EXPECT_EQ(status->mutedCount(), 2);
    EXPECT_EQ(CalvoLiveStatus::fromJSON(status->toJSON()), status);

    // One incomplete channel fails the whole record; it is not skipped.
    file["channels"][1].erase("rmsLevel");
    EXPECT_FALSE(CalvoLiveStatus::fromJSON(file));
    // An empty list is valid, but a missing one is not.
    file["channels"] = json::array();
    EXPECT_EQ(CalvoLiveStatus::fromJSON(file)->activePlayingCount(), 0);
    EXPECT_FALSE(CalvoLiveStatus::fromJSON(without(file, "channels")));

    // The master volume is held within 0 to 1, unlike a channel's, which may reach 2.
    for (const auto& [given, kept] : {std::pair{1.3, 1.0}, {-0.1, 0.0}, {0.5, 0.5}}) {
        status->masterVolume = given;
        EXPECT_EQ(status->normalized().masterVolume, kept);
    }
    auto item = status->channels[0];
    // Each row is the given volume and level, then the kept ones. The level has a lower limit
    // only: -0.3 becomes 0, while 4.2 stays.
    for (const auto& [volume, level, keptVolume, keptLevel] :
         {std::tuple{2.5, -0.3f, 2.0, 0.0f}, {-1.0, 4.2f, 0.0, 4.2f}, {1.5, 0.0f, 1.5, 0.0f}}) {
        item.volume = volume;
        item.rmsLevel = level;
        EXPECT_EQ(item.normalized().volume, keptVolume);
        EXPECT_EQ(item.normalized().rmsLevel, keptLevel);
    }
    auto other = status->channels[0];
    other.volume = 0.1;
    EXPECT_NE(other, status->channels[0]);  // the same id does not make two channels equal
}

TEST(OstrikLiveStatus, ReadsAsWrittenAndOnlyTheSenderClamps) {
    // Elapsed -5 and volume 1.5 are out of range and must still be read as they stand.
    const json file{{"timestamp", t0Text}, {"senderPID", 5},       {"title", "T"},
                    {"artist", "A"},       {"album", "B"},         {"qualityBadge", "Hi-Res"},
                    {"isPlaying", true},   {"elapsedSeconds", -5}, {"durationSeconds", 200},
                    {"volume", 1.5}};
    auto status = OstrikLiveStatus::fromJSON(file);
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_EQ(status->volume, 1.5);
    EXPECT_EQ(status->elapsedSeconds, -5);
    // progress() limits its own result, so a negative elapsed time gives 0 even on a record that
    // was not normalized.
    EXPECT_EQ(status->progress(), 0);
    EXPECT_FALSE(OstrikLiveStatus::fromJSON(without(file, "qualityBadge")));
    // A required key set to null is refused just like a missing one.
    EXPECT_FALSE(OstrikLiveStatus::fromJSON(with(file, "isPlaying", nullptr)));

    // normalized() returns a changed copy; status keeps its raw figures for the steps below.
    const auto clamped = status->normalized();
    EXPECT_EQ(clamped.volume, 1);
    EXPECT_EQ(clamped.elapsedSeconds, 0);
    status->volume = -0.2;
    // NaN would slip through plain less-than checks, so its reset to 0 is tested apart from the
    // range limits.
    status->durationSeconds = NAN;
    EXPECT_EQ(status->normalized().volume, 0);
    EXPECT_EQ(status->normalized().durationSeconds, 0);
    struct Case {
        double elapsed, duration, progress;
    };
    // 50 of 200 gives 0.25 and 300 of 200 stops at 1. A duration of zero or less gives 0 instead
    // of a division.
    for (const auto& c : {Case{50, 200, 0.25}, Case{300, 200, 1}, Case{5, 0, 0}, Case{5, -1, 0}}) {
        status->elapsedSeconds = c.elapsed;
        status->durationSeconds = c.duration;
        EXPECT_EQ(status->progress(), c.progress);
    }
}

TEST(KestrinLiveStatus, AMinimalFileIsAnIdleSessionAndReadingClamps) {
    // Only these two keys are required; the rest take the defaults of a newly made record.
    const json minimal{{"timestamp", t0Text}, {"senderPID", 5}};
    auto idle = KestrinLiveStatus::fromJSON(minimal);
    ASSERT_TRUE(idle) << idle.error().message;
    EXPECT_EQ(*idle, (KestrinLiveStatus{.timestamp = t0.value, .senderPID = 5}));
    EXPECT_EQ(idle->sessionModeRaw, "pomodoro25");
    // 1500 s is 25 minutes. Nothing has run down yet, so progress is 0.
    EXPECT_EQ(idle->remainingSeconds, 1500);
    EXPECT_EQ(idle->progress(), 0);
    for (const char* key : {"activeTaskID", "activeTaskTitle", "activeProjectName"})
        EXPECT_FALSE(idle->toJSON().contains(key)) << key;
    EXPECT_FALSE(KestrinLiveStatus::fromJSON(json{{"timestamp", t0Text}}));

    // Reading clamps here: the total rises to 1, which keeps progress() from dividing by zero, the
    // remaining time rises to 0 and the score drops to 100. An empty mode is a given value, so the
    // default does not replace it.
    auto odd = *KestrinLiveStatus::fromJSON(json{{"timestamp", t0Text},
                                                 {"senderPID", 5},
                                                 {"totalSeconds", 0},
                                                 {"remainingSeconds", -3},
                                                 {"focusScorePercent", 150},
                                                 {"todayProductiveSeconds", -2.5},
                                                 {"sessionModeRaw", ""},
                                                 {"activeTaskTitle", "Write"}});
    EXPECT_EQ(odd.totalSeconds, 1);
    EXPECT_EQ(odd.remainingSeconds, 0);
    EXPECT_EQ(odd.focusScorePercent, 100);
    EXPECT_EQ(odd.todayProductiveSeconds, 0);
    EXPECT_EQ(odd.sessionModeRaw, "");
    // The limits are already applied, so a second pass through JSON changes nothing.
    EXPECT_EQ(KestrinLiveStatus::fromJSON(odd.toJSON()), odd);
    odd.focusScorePercent = -4;
    EXPECT_EQ(odd.normalized().focusScorePercent, 0);

    auto session = *idle;
    // Progress is the part of the 1500 s already used: 1 - 900/1500 = 0.4. More time left than the
    // total gives 0, not a negative figure.
    for (const auto& [remaining, progress] : {std::pair{900, 0.4}, {2000, 0.0}, {0, 1.0}}) {
        session.remainingSeconds = remaining;
        EXPECT_DOUBLE_EQ(session.progress(), progress);
    }
}

TEST(ZubrikLiveStatus, DefaultsLimitsAndFrames) {
    const json minimal{{"timestamp", t0Text}, {"senderPID", 5}};
    auto status = ZubrikLiveStatus::fromJSON(minimal);
    ASSERT_TRUE(status) << status.error().message;
    // Equal to a record made with only these two fields, so the reader's defaults and the struct's
    // own must stay in step.
    EXPECT_EQ(*status, (ZubrikLiveStatus{.timestamp = t0.value, .senderPID = 5}));
    EXPECT_EQ(status->dailyCapacityMinutes, 360);
    EXPECT_EQ(status->nextBestTaskMinutes, 25);
    for (const char* key : {"nextBestTaskID", "nextBestTaskTitle", "miniPanelFrame", "studioWindowFrame"})
        EXPECT_FALSE(status->toJSON().contains(key)) << key;

    // The minutes have floors above zero, 30 for the daily capacity and 5 for the next task, while
    // counts stop at 0. A null frame reads as no frame.
    auto limited =
        *ZubrikLiveStatus::fromJSON(json{{"timestamp", t0Text},
                                         {"senderPID", 5},
                                         {"dailyCapacityMinutes", 10},
                                         {"nextBestTaskMinutes", 0},
                                         {"overdueCount", -2},
                                         {"miniPanelFrame", nullptr},
                                         {"studioWindowFrame", {{"x", 0}, {"y", 0}, {"width", -50}, {"height", 40}}}});
    EXPECT_EQ(limited.dailyCapacityMinutes, 30);
    EXPECT_EQ(limited.nextBestTaskMinutes, 5);
    EXPECT_EQ(limited.overdueCount, 0);
    EXPECT_FALSE(limited.miniPanelFrame);
    EXPECT_EQ(limited.studioWindowFrame->width, -50);  // a file's frame stays as it is
    EXPECT_EQ(ZubrikLiveStatus::fromJSON(limited.toJSON()), limited);
    // A frame without its height is an error for the whole record, although the frame itself is
    // optional.
    EXPECT_FALSE(
        ZubrikLiveStatus::fromJSON(with(minimal, "miniPanelFrame", json{{"x", 10}, {"y", 20}, {"width", 300}})));

    // A negative size becomes 0 and the origin stays: the rectangle at 100 with width -20 is not
    // turned into one at 80.
    EXPECT_EQ((VornScreenRect{0, 0, -50, 40}.normalized()), (VornScreenRect{0, 0, 0, 40}));
    EXPECT_EQ((VornScreenRect{100, 100, -20, 30}.normalized()), (VornScreenRect{100, 100, 0, 30}));
    EXPECT_EQ((VornScreenRect{1, 2, NAN, 3}.normalized().width), 0);
}

TEST(VornLiveActivityTile, LimitsOnlyWhenMadeAndItsOrder) {
    // Only progress and symbol vary; the other arguments are fixed, so two calls with the same
    // inputs give equal tiles.
    auto make = [](std::optional<double> progress, std::optional<std::string> symbol = std::nullopt) {
        return VornLiveActivityTile::make(VornSuiteApp::kestrin, t0.value, 5, "Focus", "Odak", "12:00", std::nullopt,
                                          progress, std::move(symbol), VornLiveActivityTile::Tone::active, 3);
    };
    EXPECT_EQ(make(1.5).progress, 1);
    EXPECT_EQ(make(-0.1).progress, 0);
    // NaN becomes 0, but an absent progress stays absent and is not written out.
    EXPECT_EQ(make(NAN).progress, 0);
    EXPECT_FALSE(make(std::nullopt).progress);
    EXPECT_FALSE(make(std::nullopt).toJSON().contains("progress"));
    // Without a symbol of its own the tile gets "timer"; a given one is kept.
    EXPECT_EQ(make(0.5).symbolName, "timer");
    EXPECT_EQ(make(0.5, "star").symbolName, "star");
    EXPECT_EQ(make(0.5).id(), "Kestrin");

    auto file = make(0.5).toJSON();
    // Reading keeps 1.5, since the limit is applied in make alone.
    EXPECT_EQ(VornLiveActivityTile::fromJSON(with(file, "progress", 1.5))->progress, 1.5);
    EXPECT_FALSE(VornLiveActivityTile::fromJSON(without(file, "symbolName")));
    // Tone and app names must match exactly, case included; an unknown one is an error and has no
    // default.
    for (const char* tone : {"Warning", "info"}) EXPECT_FALSE(VornLiveActivityTile::fromJSON(with(file, "tone", tone)));
    EXPECT_FALSE(VornLiveActivityTile::fromJSON(with(file, "app", "kestrin")));
    EXPECT_EQ(VornLiveActivityTile::fromJSON(file), make(0.5));

    // The name goes into primaryMetric so that the sorted order can be read back as a string of
    // letters.
    auto tile = [&](std::int64_t priority, std::chrono::seconds at, std::string name) {
        auto t = make(0.5);
        t.priority = priority;
        t.timestamp = t0.value + at;
        t.primaryMetric = std::move(name);
        return t;
    };
    std::vector<VornLiveActivityTile> tiles{tile(1, 3600s, "a"), tile(5, 0s, "b"),  tile(5, 1800s, "c"),
                                            tile(3, 0s, "d"),    tile(-1, 0s, "e"), tile(3, 0s, "f")};
    // Higher priority comes first, then the newer timestamp: c is 1,800 s later than b. d and f
    // tie on both and keep their given order. a is the newest of all but has priority 1, so it
    // comes after them, and -1 puts e last.
    VornLiveActivityTile::sortForDisplay(tiles);
    std::string order;
    for (const auto& t : tiles) order += t.primaryMetric;
    EXPECT_EQ(order, "cbdfae");
}

}  // namespace
