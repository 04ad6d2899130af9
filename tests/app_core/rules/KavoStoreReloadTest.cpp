#include "app_core/rules/RulePartsFixture.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"

#include <filesystem>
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

        parts->storeReload.reload();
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
    parts->storeReload.reload();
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
    ASSERT_TRUE(record.add(a));
    ASSERT_TRUE(record.add(b));
    cutShort(store->servicesFile());
    parts->storeReload.reload();
    EXPECT_TRUE(pool->clearedSessions.empty()) << "an unreadable list names nothing that is gone";
    EXPECT_EQ(record.read().removals.size(), 2u);

    saveServices({b, c});
    parts->storeReload.reload();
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
    ASSERT_TRUE(record.add(gone));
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
        EXPECT_EQ(keptAside().size(), start.readable ? 0u : 1u);
        EXPECT_EQ(record.read().unreadable, std::vector{damaged});
        if (!start.readable) saveServices({a, b, c});
    }
}

}  // namespace
}  // namespace vorn::test::rules
