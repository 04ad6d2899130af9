#include "app_core/rules/RulePartsFixture.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "support/unit/ImmutableFolder.hpp"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

namespace fs = std::filesystem;

// A, B and C with a feed item each and B's page awake, on settings of their own; what another program then
// does to the store is each test's.
class KavoStoreReloadTest : public RulePartsFixture {
protected:
    void SetUp() override {
        ownSettings.doNotDisturb = true;
        ownSettings.maxFeedItems = 321;
        makeWithABC(ownSettings);
        parts->storeReload.catchUpAtStart();
        parts->selectionCommands.selectService(b.id, true);
        activation->active = false;
        for (const auto* s : {&a, &b, &c}) parts->feedCommands.receive(s->name, "body", std::nullopt, true, s->id);
        pool->hibernated.clear();
    }

    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const auto& s : parts->serviceList.services.get()) names.push_back(s.name);
        return names;
    }
    std::vector<std::string> feedTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : parts->feed.notificationFeed.get()) titles.push_back(item.title);
        return titles;
    }
    // The file cut short, as a full disk or a hand edit leaves it.
    void cutShort(const fs::path& file) {
        const auto whole = *readWholeFile(file);
        ASSERT_TRUE(writeFileAtomically(file, whole.substr(0, whole.size() / 2)));
    }
    std::vector<fs::path> keptAside() const {
        std::vector<fs::path> kept;
        for (const auto& file : parts->banners.keptAsideFiles.get()) kept.push_back(*file.keptAs);
        return kept;
    }

    KavoSettings ownSettings;
    KavoRemovalRecord record{store->baseDirectory()};
};

// Nothing tells which services are gone: the window keeps what it shows, deletes nothing, and writes the
// file back, so the store and the window agree again; a file it could not read is kept aside and told of.
TEST_F(KavoStoreReloadTest, AFileThatIsMissingOrCannotBeReadChangesNothingAndIsWrittenBack) {
    const struct {
        const char* what;
        fs::path file;
        bool damaged;
    } cases[] = {
        {"services cut short", store->servicesFile(), true},
        {"services deleted", store->servicesFile(), false},
        {"settings cut short", store->settingsFile(), true},
        {"settings deleted", store->settingsFile(), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(store->flush());
        const auto bytes = *readWholeFile(k.file);
        if (k.damaged)
            cutShort(k.file);
        else
            fs::remove(k.file);
        const auto left = readWholeFile(k.file);
        const auto kept = k.file.string() + ".unreadable-" + IsoDate::formatCompact(clock.now());
        const auto shownSettings = settings();

        parts->storeReload.takeOutsideChanges();
        EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(selected(), b.id);
        EXPECT_TRUE(state(b.id).isResidentInMemory());
        EXPECT_EQ(settings(), shownSettings);
        EXPECT_TRUE(settings().doNotDisturb);
        EXPECT_EQ(feedTitles(), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_TRUE(pool->hibernated.empty());
        EXPECT_TRUE(pool->clearedSessions.empty());
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(*readWholeFile(k.file), bytes);
        EXPECT_EQ(keptAside(), k.damaged ? std::vector<fs::path>{kept} : std::vector<fs::path>{});
        if (!k.damaged) continue;
        EXPECT_EQ(*readWholeFile(kept), *left);
        parts->banners.dismissKeptAsideFile(kept);
        EXPECT_TRUE(keptAside().empty());
    }
}

// A hand edit, a sync tool or an older copy put back: the service leaves the window, its page sleeps, and its
// website data, cache and feed items stay for it to come back to.
TEST_F(KavoStoreReloadTest, AListThatNoLongerNamesAServiceDropsItAndDeletesNothing) {
    saveServices({c, b});
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(pool->hibernated, std::vector{a.id});
    EXPECT_FALSE(parts->runtime.contains(a.id));
    EXPECT_TRUE(pool->clearedSessions.empty());
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(keptAside().empty());
}

// Only what `vornkavo remove` recorded goes, and only while the list does not name it: a service put back
// keeps its own. Each recorded removal is forgotten once the list was read.
TEST_F(KavoStoreReloadTest, ARecordedRemovalTakesWhatItsServiceLeftOnceAReadableListNoLongerNamesIt) {
    ASSERT_TRUE(record.add(a, {a, b, c}));
    ASSERT_TRUE(record.add(b, {b, c}));
    cutShort(store->servicesFile());
    parts->storeReload.takeOutsideChanges();
    EXPECT_TRUE(pool->clearedSessions.empty()) << "an unreadable list names nothing that is gone";
    EXPECT_EQ(record.read().removals.size(), 2u);

    saveServices({b, c});
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(pool->clearedSessions, std::vector{a.sessionID});
    EXPECT_EQ(pool->hibernated, std::vector{a.id});
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"C", "B"}));
    EXPECT_TRUE(record.read().removals.empty());
}

// The application may have quit before it heard of a removal: the next start takes it, from a readable list
// alone. A record that cannot be read names nothing and takes nothing.
TEST_F(KavoStoreReloadTest, RemovalsRecordedWhileNoApplicationListenedGoAtTheNextStart) {
    const auto gone = service("Gone", 3);
    make({a, b, c, gone});
    parts->feedCommands.receive("Gone", "body", std::nullopt, true, gone.id);
    ASSERT_TRUE(store->flush());
    // The program removed it and recorded so, but the application had quit.
    parts.reset();
    saveServices({a, b, c});
    ASSERT_TRUE(record.add(gone, {a, b, c, gone}));
    const auto damaged = store->baseDirectory() / KavoRemovalRecord::folderName / (c.id.toString() + ".json");
    ASSERT_TRUE(writeFileAtomically(damaged, R"({"id": ")" + c.id.toString() + R"(", "sessionID": "..")"));

    const struct {
        const char* what;
        bool readable;
    } starts[] = {{"services cut short", false}, {"a readable list", true}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        if (!start.readable) cutShort(store->servicesFile());
        pool->clearedSessions.clear();
        parts.reset();
        parts = std::make_unique<KavoWorkspaceParts>(dependencies());
        parts->storeReload.catchUpAtStart();
        EXPECT_EQ(pool->clearedSessions, start.readable ? std::vector{gone.sessionID} : std::vector<VornUUID>{});
        EXPECT_EQ(record.read().removals.empty(), start.readable);
        EXPECT_EQ(feedTitles().front() == "Gone", !start.readable);
        // A damaged record is set aside and told of like any file of the store, once, when a list is read.
        ASSERT_EQ(keptAside().size(), 1u);
        const auto keptFile = keptAside()[0];
        EXPECT_EQ(keptFile.parent_path(), start.readable ? damaged.parent_path() : store->baseDirectory());
        EXPECT_EQ(record.read().unreadable.size(), start.readable ? 0u : 1u);
        if (!start.readable) {
            saveServices({a, b, c});
            continue;
        }
        EXPECT_TRUE(keptFile.filename().string().starts_with(damaged.filename().string() + ".unreadable-"));
        parts->banners.dismissKeptAsideFile(keptFile);
        saveServices({a, b});
        parts->storeReload.takeOutsideChanges();
        EXPECT_TRUE(keptAside().empty());
    }
}

// The folder tells of every write, this application's too: what it wrote itself is no change, and a file another
// program changed is read alone, so the window's change of the other file that waits for the disk still lands.
TEST_F(KavoStoreReloadTest, OnlyAFileAnotherProgramChangedIsReadAndTheWindowsOwnWritesAreNoChange) {
    parts->serviceListCommands.toggleKeepAwake(a.id);
    ASSERT_TRUE(store->flush());
    parts->serviceListCommands.toggleKeepAwake(c.id);
    parts->storeReload.takeOutsideChanges();
    EXPECT_TRUE(parts->serviceList.find(c.id)->keepAwake) << "the window's change that waits is kept";

    KavoSettings theirs = ownSettings;
    theirs.maxFeedItems = 55;
    saveSettings(theirs);
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(settings().maxFeedItems, 55);
    ASSERT_TRUE(store->flush());
    const auto stored = store->readServices();
    ASSERT_TRUE(stored && *stored);
    EXPECT_TRUE((**stored)[0].keepAwake);
    EXPECT_TRUE((**stored)[2].keepAwake);
    EXPECT_EQ(*store->readSettings(), std::optional(theirs));
}

// A services file deleted, or written by another program while the window's write-back of it waits: the
// write-back lands only on no file, and a list that came first is read instead.
TEST_F(KavoStoreReloadTest, AWriteBackOfAMissingFileNeverLandsOverAFileThatCameFirst) {
    ASSERT_TRUE(store->flush());
    fs::remove(store->servicesFile());
    parts->serviceListCommands.toggleKeepAwake(a.id);
    // Their list lands before the window's write does; the folder tells of it afterwards.
    const auto d = service("D", 3);
    KavoPersistenceStore theirs(store->baseDirectory(), clock, logger);
    theirs.saveServices({a, b, c, d});
    ASSERT_TRUE(theirs.flush());
    EXPECT_FALSE(store->flush()) << "the window's write keeps their list";
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C", "D"}));
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->readServices()->value().size(), 4u);
}

// Whether a removed service's session goes was decided on the list it was removed from: an older list put back
// without the service that shared it does not take the shared session.
TEST_F(KavoStoreReloadTest, ARemovedServicesSessionGoesAsTheListItWasRemovedFromDecided) {
    auto sharing = service("Sharing", 3);
    sharing.sessionID = c.sessionID;
    ASSERT_TRUE(record.add(c, {a, b, c, sharing}));
    ASSERT_TRUE(record.add(a, {a, b, c, sharing}));
    saveServices({b});
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(pool->clearedSessions, std::vector{a.sessionID});
    EXPECT_EQ(std::set<VornUUID>(pool->hibernated.begin(), pool->hibernated.end()), (std::set<VornUUID>{a.id, c.id}));
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"B"}));
}

// A record made by hand, or one an older list put back left behind, names a service that is not listed on the
// session of one that is: the listed service keeps its website data, while the recorded one's feed items go.
TEST_F(KavoStoreReloadTest, ARecordNeverTakesTheWebsiteDataOfAListedService) {
    auto ghost = service("Ghost", 3);
    ghost.sessionID = b.sessionID;
    parts->feedCommands.receive("Ghost", "body", std::nullopt, true, ghost.id);
    ASSERT_TRUE(record.add(ghost, {ghost}));
    saveServices({a, b});
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(pool->clearedSessions.empty());
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(record.read().removals.empty());
}

// A start on a store without the services or the settings writes them, so the command-line program finds the
// window's while it runs; one that could not be read goes aside and is written in its place.
TEST_F(KavoStoreReloadTest, AStartWritesTheServicesAndTheSettingsWhereThereWereNone) {
    ASSERT_TRUE(store->flush());
    fs::remove(store->servicesFile());
    cutShort(store->settingsFile());
    parts.reset();
    store = std::make_shared<KavoPersistenceStore>(store->baseDirectory(), clock, logger, std::chrono::hours(1));
    parts = std::make_unique<KavoWorkspaceParts>(dependencies());
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(store->servicesFile()));
    parts->storeReload.catchUpAtStart();
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(*store->readServices(), std::optional(std::vector<KavoServiceInstance>{}));
    EXPECT_EQ(*store->readSettings(), std::optional(KavoSettings{}));
    EXPECT_EQ(keptAside().size(), 1u);
}

// A read-only or full disk: the window tells which file it could not save and why until the save lands, keeps
// every change it shows, and writes them once the disk takes them again, at the next change on disk it hears of.
TEST_F(KavoStoreReloadTest, ASaveTheDiskRefusesIsToldUntilItLandsAndNothingShownIsLost) {
    parts.reset();
    store = std::make_shared<KavoPersistenceStore>(store->baseDirectory(), clock, logger, std::chrono::hours(1),
                                                   CoalescingFileWriter::RefusedWrites::keepTrying);
    makeWithABC(ownSettings);
    parts->storeReload.catchUpAtStart();
    ASSERT_TRUE(store->flush());
    {
        ImmutableFolder readOnly(store->baseDirectory());
        if (!readOnly.held()) GTEST_SKIP() << "needs the immutable attribute (root on a file system that keeps it)";
        parts->serviceListCommands.toggleKeepAwake(a.id);
        parts->doNotDisturb.toggleDoNotDisturb(false);
        EXPECT_FALSE(store->flush());
        scheduler.runPending();
        const auto refused = [&](const fs::path& file) {
            return KavoStoreSaveProblem{KavoStoreSaveProblem::Kind::refused, file, EPERM};
        };
        EXPECT_EQ(parts->banners.unsavedChanges.get(),
                  (std::vector{refused(store->servicesFile()), refused(store->settingsFile())}));
    }
    parts->storeReload.takeOutsideChanges();
    ASSERT_TRUE(store->flush());
    scheduler.runPending();
    EXPECT_TRUE(parts->banners.unsavedChanges.get().empty());
    EXPECT_TRUE(store->readServices()->value()[0].keepAwake);
    EXPECT_FALSE(store->readSettings()->value().doNotDisturb);
}

// A window change made as another program writes the same file: the program's file is read, and the window says
// plainly that its change was not kept, until dismissed.
TEST_F(KavoStoreReloadTest, AWindowChangeOvertakenByAnotherProgramsWriteIsToldOf) {
    parts->serviceListCommands.toggleKeepAwake(a.id);
    KavoPersistenceStore theirs(store->baseDirectory(), clock, logger);
    theirs.saveServices({a, b, c, service("D", 3)});
    ASSERT_TRUE(theirs.flush());
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_FALSE(parts->serviceList.find(a.id)->keepAwake);
    const std::vector overtaken{KavoStoreSaveProblem{KavoStoreSaveProblem::Kind::overtaken, store->servicesFile(), 0}};
    EXPECT_EQ(parts->banners.unsavedChanges.get(), overtaken);
    parts->storeReload.takeOutsideChanges();
    EXPECT_EQ(parts->banners.unsavedChanges.get(), overtaken) << "told once";
    parts->banners.dismissOvertakenChange(store->servicesFile());
    EXPECT_TRUE(parts->banners.unsavedChanges.get().empty());
}

// A file kept aside as a part reads it, long after the start (the chat history, read when the assistant is first
// opened), is told of at once.
TEST_F(KavoStoreReloadTest, AFileKeptAsideAtAnyReadIsToldOfAtOnce) {
    ASSERT_TRUE(writeFileAtomically(store->aiChatHistoryFile(), "[{\"id\": "));
    EXPECT_TRUE(store->loadAIChatHistory().empty());
    EXPECT_TRUE(keptAside().empty()) << "told once the read is over, not in the middle of it";
    scheduler.runPending();
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_TRUE(keptAside()[0].filename().string().starts_with("ai-chat-history.json.unreadable-"));
}

}  // namespace
}  // namespace vorn::test::rules
