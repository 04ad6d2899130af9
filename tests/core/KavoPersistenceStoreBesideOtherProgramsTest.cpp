// The store beside other programs that write the same files: no torn file is ever read, and a save of the services
// or the settings never lands over another program's write.

#include "core/PersistenceStoreFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using vorn::KavoPersistenceStore;
using vorn::KavoServiceInstance;
using vorn::test::entriesOf;
using vorn::test::KavoPersistenceStoreTest;
using vorn::test::message;
using vorn::test::service;
using vorn::test::writeText;
using namespace std::chrono;

namespace {

// Two processes save different lists in a loop while this one reads: every read sees one whole
// list or the other, never a torn file.
TEST_F(KavoPersistenceStoreTest, ConcurrentSavesFromTwoProcessesNeverShowATornFile) {
    std::vector<KavoServiceInstance> lists[2];
    for (int i = 0; i < 150; ++i) {
        lists[0].push_back(service("first" + std::to_string(i), i));
        lists[1].push_back(service("second" + std::to_string(i), i));
    }
    store_.saveServices(lists[0]);
    ASSERT_TRUE(store_.flush());
    std::string expected[2];
    for (int k = 0; k < 2; ++k) {
        store_.saveServices(lists[k]);
        ASSERT_TRUE(store_.flush());
        expected[k] = *vorn::readWholeFile(store_.servicesFile());
    }

    pid_t writers[2];
    for (int k = 0; k < 2; ++k) {
        writers[k] = ::fork();
        ASSERT_GE(writers[k], 0);
        if (writers[k] == 0) {
            auto own = storeOn(base_);
            for (int round = 0; round < 150; ++round) {
                own.saveServices(lists[k]);
                // A save that the other's write beat keeps that write; the next one goes over it once read.
                if (const auto saved = own.flush(); !saved) {
                    if (!saved.error().changedUnderneath) ::_exit(1);
                    (void)own.readServices();
                }
            }
            ::_exit(0);
        }
    }

    int reads = 0, running = 2, statuses[2] = {0, 0};
    bool done[2] = {false, false};
    auto deadline = steady_clock::now() + seconds(60);
    while (running > 0 && steady_clock::now() < deadline) {
        auto bytes = vorn::readWholeFile(store_.servicesFile());
        ASSERT_TRUE(bytes) << bytes.error().message;
        ASSERT_TRUE(*bytes == expected[0] || *bytes == expected[1]) << "torn read after " << reads << " reads";
        ++reads;
        for (int k = 0; k < 2; ++k) {
            if (!done[k] && ::waitpid(writers[k], &statuses[k], WNOHANG) == writers[k]) {
                done[k] = true;
                --running;
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (done[k]) continue;
        ::kill(writers[k], SIGKILL);
        ::waitpid(writers[k], &statuses[k], 0);
    }
    ASSERT_EQ(running, 0) << "the writers did not finish in time";
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(store_.loadServices().size(), 150u);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});
}

// The services and the settings are what other programs change beside the application: a save lands over what
// the store last read or wrote, or over no file, and never over another program's file, which stays as it was.
TEST_F(KavoPersistenceStoreTest, ASaveOfTheServicesOrSettingsNeverLandsOverAnotherProgramsWrite) {
    const auto ours = std::vector{service("ours", 0)};
    const auto theirs = std::vector{service("theirs", 0)};
    const auto later = std::vector{service("later", 0)};
    const struct {
        const char* what;
        std::function<void(KavoPersistenceStore& other)> meanwhile;
        bool lands;
    } cases[] = {
        {"nothing", [](KavoPersistenceStore&) {}, true},
        {"deleted", [&](KavoPersistenceStore&) { fs::remove(store_.servicesFile()); }, true},
        {"another program's list",
         [&](KavoPersistenceStore& other) {
             other.saveServices(theirs);
             ASSERT_TRUE(other.flush());
         },
         false},
        {"cut short by hand", [&](KavoPersistenceStore&) { writeText(store_.servicesFile(), "[{\"id\": "); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store_.saveServices(ours);
        ASSERT_TRUE(store_.flush());
        auto other = storeOn(base_);
        c.meanwhile(other);
        const auto before = vorn::readWholeFile(store_.servicesFile());
        const auto changed = store_.takeOutsideChanges().changed;
        EXPECT_EQ(changed, c.lands ? std::vector<fs::path>{} : std::vector{store_.servicesFile()});

        store_.saveServices(later);
        const auto saved = store_.flush();
        EXPECT_EQ(saved.has_value(), c.lands);
        if (c.lands) {
            EXPECT_EQ(*store_.readServices(), std::optional(later));
            continue;
        }
        EXPECT_TRUE(saved.error().changedUnderneath);
        EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), *before) << "their file stays as it was";
        // Read, their file is the store's to write over again.
        (void)store_.readServices(KavoPersistenceStore::IfUnreadable::keepAside);
        store_.saveServices(later);
        ASSERT_TRUE(store_.flush());
        EXPECT_EQ(*store_.readServices(), std::optional(later));
    }
    const auto entries = logger_.recentEntries(20);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.level == vorn::VornLogLevel::warn &&
               entry.message ==
                   "Did not save services: services.json was changed by another program, whose change "
                   "is kept";
    }));

    // The settings alike; the feed, the application's own while it runs, is written whatever is there.
    store_.saveSettings({});
    store_.saveNotificationFeed({});
    ASSERT_TRUE(store_.flush());
    auto other = storeOn(base_);
    vorn::KavoSettings dnd;
    dnd.doNotDisturb = true;
    other.saveSettings(dnd);
    vorn::KavoNotificationItem item;
    item.title = "theirs";
    other.saveNotificationFeed({item});
    ASSERT_TRUE(other.flush());
    store_.saveSettings({});
    store_.saveNotificationFeed({});
    EXPECT_FALSE(store_.flush());
    EXPECT_EQ(*storeOn(base_).readSettings(), std::optional(dnd));
    EXPECT_EQ(*storeOn(base_).readNotificationFeed(), std::optional(std::vector<vorn::KavoNotificationItem>{}));
}

// A file deleted under the store is written back as the store last knew it; one that another program wrote
// before the write-back landed is left as that program wrote it.
TEST_F(KavoPersistenceStoreTest, AMissingFileIsWrittenBackOnlyWhileItIsStillMissing) {
    const auto services = std::vector{service("alpha", 0), service("beta", 1)};
    vorn::KavoSettings settings;
    settings.maxFeedItems = 123;
    store_.saveServices(services);
    store_.saveSettings(settings);
    store_.saveNotificationFeed({});
    store_.saveAIChatHistory({message(1)}, 40);
    ASSERT_TRUE(store_.flush());
    std::map<fs::path, std::string> written;
    for (const auto& file : store_.files()) written[file] = *vorn::readWholeFile(file);

    for (const auto& file : store_.files()) fs::remove(file);
    (void)store_.takeOutsideChanges();
    ASSERT_TRUE(store_.flush());
    for (const auto& file : store_.files()) EXPECT_EQ(*vorn::readWholeFile(file), written[file]) << file;

    // The services deleted while a save of them waits, then written by another program before that save lands.
    const auto theirs = std::vector{service("theirs", 0)};
    fs::remove(store_.servicesFile());
    store_.saveServices({});
    (void)store_.takeOutsideChanges();
    auto other = storeOn(base_);
    other.saveServices(theirs);
    ASSERT_TRUE(other.flush());
    (void)store_.flush();
    EXPECT_EQ(*other.readServices(), std::optional(theirs));

    // A file it never held is not made up.
    fs::remove(store_.aiChatHistoryFile());
    store_.clearAIChatHistory();
    ASSERT_TRUE(store_.flush());
    (void)store_.takeOutsideChanges();
    ASSERT_TRUE(store_.flush());
    EXPECT_FALSE(fs::exists(store_.aiChatHistoryFile()));
}

// Processes that each add to the list they read, starting again when another's write beat theirs, lose none of
// the additions: a save is compared and replaced under the folder's lock.
TEST_F(KavoPersistenceStoreTest, ProcessesThatReadAddAndSaveLoseNoAddition) {
    store_.saveServices({});
    ASSERT_TRUE(store_.flush());
    constexpr int processes = 3, additions = 25;
    std::vector<pid_t> children;
    for (int k = 0; k < processes; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto own = storeOn(base_);
            for (int i = 0; i < additions; ++i) {
                for (int attempt = 0;; ++attempt) {
                    auto list = own.readServices();
                    if (!list || !*list || attempt > 1000) ::_exit(1);
                    (*list)->push_back(service("p" + std::to_string(k) + "-" + std::to_string(i), i));
                    own.saveServices(**list);
                    const auto saved = own.flush();
                    if (saved) break;
                    if (!saved.error().changedUnderneath) ::_exit(2);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(storeOn(base_).readServices()->value_or(std::vector<KavoServiceInstance>{}).size(),
              std::size_t{processes * additions});
}

}  // namespace
