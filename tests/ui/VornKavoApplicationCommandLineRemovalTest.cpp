// The command-line program beside the running application on one store. A service it removes goes as one
// removed in the window goes: its website data and cache leave the disk and its cards the feed, while the
// others keep their own. A services file cut short, deleted or written by another program deletes nothing:
// the program says what it cannot read and changes nothing, the window keeps what it shows and writes a deleted
// file back, and what another program writes is read before the window saves that file again.

#include "app/Views/KavoKeptAsideFilesNotice.hpp"
#include "app/Views/KavoNewestOnTopRows.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "core/Services/KavoSessionFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/FileOpenWatch.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "ui/ApplicationJourneyFixture.hpp"
#include "ui/CommandLineRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A page that says in its title whether its site data was there when it loaded.
std::string rememberingPage(const std::string& name, std::uint32_t colour) {
    // The title is set before the mark is stored. A first load thus reads "Team Desk first", and
    // any later load on the same site data "Team Desk again"; if the data were deleted in between,
    // it would read "first" once more.
    return page(name, colour,
                "<script>document.title = '" + name +
                    " ' + (localStorage.getItem('visited') ? 'again' : 'first');"
                    "localStorage.setItem('visited', 'yes');</script>");
}

// The service's id ties the card to its service, which is what the tests compare in the stored
// feed; the title is what they compare on the screen.
KavoNotificationItem feedItem(const KavoServiceInstance& service, const std::string& title) {
    KavoNotificationItem item;
    item.id = VornUUID::random();
    item.serviceID = service.id;
    item.serviceName = service.name;
    item.title = title;
    item.body = "body";
    item.timestamp = std::chrono::system_clock::now();
    return item;
}

// Starts each test with three awake services, a feed card for each and an application store that
// the command-line program finds through `dataHome`. The helpers compare what the window shows
// with what lies on disk, and return values that a step can test again and again while either side
// is still changing.
class VornKavoApplicationCommandLineRemoval : public VornKavoApplicationJourney {
protected:
    void SetUp() override {
        VornKavoApplicationJourney::SetUp();
        // The program's word that the store changed goes to every application on the bus: on the shared one it
        // would reach the applications of tests running beside this one.
        ASSERT_TRUE(bus.ok());
        // The pages are registered before any application runs, because each service loads its
        // page as soon as it is awake.
        server.addPage("/desk", rememberingPage("Team Desk", 0xE8F4EA));
        server.addPage("/chat", rememberingPage("Bravo Chat", 0xFFF4E0));
        server.addPage("/mail", rememberingPage("Cobalt Mail", 0xE0ECFF));
        // Every page and its website data are in use, and each comes back awake when it is listed again.
        for (auto* service : services()) service->keepAwake = true;
        // The drawer must be shown in feed mode, or there would be no feed view for cardTitles()
        // to read. One test also uses these two values to see that the settings outlive their
        // file.
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        settings.rightPanelMode = KavoRightPanelMode::feed;
        // Copies the services into the store, so keepAwake has to be set before this line.
        writeStore(store, {desk, chat, mail}, settings);
        KavoPersistenceStore files(store);
        // The order of this list, mail, chat, desk, is the order from top to bottom that
        // allCards() expects.
        files.saveNotificationFeed(
            {feedItem(mail, "Cobalt news"), feedItem(chat, "Bravo news"), feedItem(desk, "Desk news")});
        ASSERT_TRUE(files.flush());
    }

    // Returns pointers so that SetUp changes the members themselves, not copies of them.
    std::vector<KavoServiceInstance*> services() { return {&desk, &chat, &mail}; }
    // The titles of the cards the feed shows, top to bottom, once as many cards are drawn.
    static std::vector<std::string> cardTitles(KavoMainView& root) {
        // The texts in brackets equal no card title. A step that compares titles therefore stays
        // unfulfilled while the feed is missing or incomplete, and nothing is read through a null
        // pointer.
        auto* feed = root.rightDrawer().feedView();
        if (!feed) return {"(no feed)"};
        std::vector<std::string> titles;
        for (const auto& item : feed->shownItems()) titles.push_back(item.title);
        // The items can be ahead of the drawn rows. With three items and two rows, the titles
        // alone would already look right although one card is not on the screen.
        if (feed->cardList().rowsFromTop().size() != titles.size()) return {"(cards not drawn)"};
        return titles;
    }
    static const std::vector<std::string>& allCards() {
        static const std::vector<std::string> titles{"Cobalt news", "Bravo news", "Desk news"};
        return titles;
    }
    bool hasWebsiteDataAndCache(const KavoServiceInstance& service) const {
        return std::filesystem::exists(folders.dataDirectory(service.sessionID)) &&
               std::filesystem::exists(folders.cacheDirectory(service.sessionID));
    }
    // Looks at the disk and the feed but not at the rail, so it also holds for a service that has
    // left the list while its data stays.
    bool everyServiceKeepsItsData(KavoMainView& root) {
        return hasWebsiteDataAndCache(desk) && hasWebsiteDataAndCache(chat) && hasWebsiteDataAndCache(mail) &&
               cardTitles(root) == allCards();
    }
    std::pair<std::string, Script::Step> everyPageLoaded(KavoWorkspaceViewModel& vm, KavoMainView& root) {
        // Titles ending in "first" show that each page started without site data. The directories
        // are checked as well, so that a later test for their absence cannot pass merely because
        // they were never made.
        return {
            "every page loads, each with site data of its own, and the feed shows a card of each", [&vm, &root, this] {
                return pageSettled(vm, desk.id, "Team Desk first") && pageSettled(vm, chat.id, "Bravo Chat first") &&
                       pageSettled(vm, mail.id, "Cobalt Mail first") && everyServiceKeepsItsData(root);
            }};
    }
    // The services file as the store holds it, once written: the names it lists, none while it is missing or
    // cannot be read.
    std::optional<std::vector<std::string>> storedNames() const {
        // A new store object reads the file on each call, so the result is what is on disk now.
        // The outer layer is empty when reading failed, the inner one when there is no file;
        // either way the result equals no list of names, and a waiting step goes on waiting.
        auto stored = KavoPersistenceStore(store).readServices();
        if (!stored || !*stored) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& service : **stored) names.push_back(service.name);
        return names;
    }
    // Uses the names of the fixture's own services. A rename in the window works on a copy, so
    // these stay as they were at the start.
    std::vector<std::string> allNames() const { return {desk.name, chat.name, mail.name}; }

    // The members below are initialised in the order they are declared: `store` needs `dataHome`,
    // and `servicesFile` and `folders` need `store`. Moving one above what it is built from would
    // read a path that does not exist yet.
    PrivateSessionBus bus;
    // The program's default store is the application's.
    const std::filesystem::path dataHome = temp.path() / "data";
    const std::filesystem::path store = dataHome / "Quillmere" / "VornKavo";
    const std::filesystem::path servicesFile = store / "services.json";
    // Derived from the same store path, so the existence checks look for a session's folders where
    // that store's sessions keep them.
    const KavoSessionFolders folders = KavoSessionFolders::ofStore(store);
    KavoServiceInstance desk = fixtureService("Team Desk", server.url("/desk"), 0);
    KavoServiceInstance chat = fixtureService("Bravo Chat", server.url("/chat"), 1);
    KavoServiceInstance mail = fixtureService("Cobalt Mail", server.url("/mail"), 2);
};

// The program's reads of a file it cannot use, each run once: `status`, `list` and `remove`.
struct Reads {
    explicit Reads(const std::filesystem::path& dataHome)
        : runs{{dataHome, {"status"}}, {dataHome, {"list"}}, {dataHome, {"remove", "Bravo Chat"}}} {}

    // One after the other, before the application, which sets such a file aside as soon as it hears of it, can.
    void runToEnd() {
        for (auto& run : runs) run.runToEnd();
    }

    // Kept after the runs so that the test can look at the exit status and error text of each.
    std::vector<CommandLineRun> runs;
};

}  // namespace

// Follows one removal through the rail, the disk, the feed and the record of removals, and then
// checks that the two other services were left alone.
TEST_F(VornKavoApplicationCommandLineRemoval,
       TheRemovedServicesWebsiteDataCacheAndFeedCardsGoWhileTheOthersKeepTheirOwn) {
    // Only prepares the run. The program starts when exitStatus() is first called and the result
    // is empty while it runs, so a comparison with 0 is false until it has ended well. This is why
    // a step can call it on each try.
    CommandLineRun remove(dataHome, {"remove", "Bravo Chat"});
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            everyPageLoaded(vm, root),
            {"the program removes Bravo Chat and the rail lets it go",
             [&] {
                 // The program's success alone is not enough: the window learns of the removal
                 // separately, so the step also waits for the rail.
                 return remove.exitStatus() == 0 && railNames(root) == std::vector{desk.name, mail.name};
             }},
            {"its website data and cache leave the disk and its card the feed, and its removal is forgotten",
             [&] {
                 // These follow the removal in no fixed order, so they are waited for together.
                 // The record is read last: once it lists no removals, none is waiting to be
                 // finished.
                 return !std::filesystem::exists(folders.dataDirectory(chat.sessionID)) &&
                        !std::filesystem::exists(folders.cacheDirectory(chat.sessionID)) &&
                        cardTitles(root) == std::vector<std::string>{"Cobalt news", "Desk news"} &&
                        KavoRemovalRecord(store).read().removals.empty();
             }},
            {"the others keep their pages, their website data and their caches",
             [&] {
                 // The titles must still end in "first". A page that had been loaded again on its
                 // site data would say "again", so this also shows that the others were not
                 // reloaded.
                 return pageSettled(vm, desk.id, "Team Desk first") && pageSettled(vm, mail.id, "Cobalt Mail first") &&
                        hasWebsiteDataAndCache(desk) && hasWebsiteDataAndCache(mail);
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "command-line-removal.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_EQ(remove.exitStatus(), 0);
    // Read from disk after the application has ended, so it checks the saved feed and not the
    // drawn one. The size is asserted first because the next lines index the list.
    const auto feed = KavoPersistenceStore(store).loadNotificationFeed();
    ASSERT_EQ(feed.size(), 2u);
    EXPECT_EQ(feed[0].serviceID, mail.id);
    EXPECT_EQ(feed[1].serviceID, desk.id);
}

// Cut short, then written without a service: each time the program's reads change nothing, and its next write,
// which the application hears of, leaves every account's data on disk and the window as it was.
TEST_F(VornKavoApplicationCommandLineRemoval, AServicesFileCutShortOrRewrittenDeletesNothing) {
    // Each run object stands for one run of the program, so every stage needs its own. The dnd
    // commands matter here only as writes that the application is told of; their effect on the
    // setting is not checked.
    Reads damagedReads(dataHome);
    CommandLineRun damagedReload(dataHome, {"dnd", "on"});
    CommandLineRun rewrittenReload(dataHome, {"dnd", "off"});
    CommandLineRun restoredReload(dataHome, {"dnd", "on"});
    // Declared outside the steps because one step writes the shortened text and a later one
    // compares the kept copy with it.
    std::string damaged;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // The titles ending in "first" mean that no page was reloaded. The steps that use this
        // helper hold a copy of it, because it is local to a function that has returned by the
        // time they run.
        const auto windowAsItWas = [&] {
            return railNames(root) == allNames() && pageSettled(vm, desk.id, "Team Desk first") &&
                   pageSettled(vm, chat.id, "Bravo Chat first") && pageSettled(vm, mail.id, "Cobalt Mail first") &&
                   everyServiceKeepsItsData(root);
        };
        return Script::Steps{
            everyPageLoaded(vm, root),
            {"the services file is cut short, and status, list and remove each say they cannot read it",
             [&] {
                 const auto whole = *readWholeFile(servicesFile);
                 // Half of the text, rounded down: 901 bytes leave 450. The list then breaks off
                 // before its closing bracket and cannot be parsed.
                 damaged = whole.substr(0, whole.size() / 2);
                 if (!writeFileAtomically(servicesFile, damaged)) throw std::runtime_error("not cut short");
                 damagedReads.runToEnd();
                 // The runs have ended, so trying again could not change their result. An
                 // unexpected one throws with the program's own message instead of letting the
                 // step wait in vain.
                 for (auto& read : damagedReads.runs)
                     if (read.exitStatus() != 1 ||
                         !read.standardError().starts_with("Cannot read " + servicesFile.string()))
                         throw std::runtime_error("unexpected: " + read.standardError());
                 // `remove` is among the three runs, so an unchanged file shows that it did not
                 // write a list of its own over the damaged one.
                 return *readWholeFile(servicesFile) == damaged;
             }},
            {"a write the application hears of: the window keeps every service and says where the file was kept",
             [&, windowAsItWas] {
                 // Exactly one notice is expected, although the program has met the file three
                 // times and the application has been told of a change as well.
                 const auto texts = root.keptAsideFiles().texts();
                 return damagedReload.exitStatus() == 0 && texts.size() == 1 &&
                        texts[0].starts_with("The file services.json could not be read and was kept as " +
                                             servicesFile.string() + ".unreadable-") &&
                        windowAsItWas();
             }},
            {"the kept copy holds what was cut short, and the window's list is written in its place",
             [&] {
                 // The copy's name ends in a part that the test cannot know, so the directory is
                 // searched by prefix. The content must match too, since a copy made after the
                 // window had written its list would hold the wrong text.
                 bool copied = false;
                 for (const auto& entry : std::filesystem::directory_iterator(store))
                     copied |= entry.path().filename().string().starts_with("services.json.unreadable-") &&
                               *readWholeFile(entry.path()) == damaged;
                 return copied && storedNames() == allNames();
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "command-line-damaged-services.png"),
            {"another program writes the list without Team Desk: the rail lets it go and its data stays",
             [&, written = false]() mutable {
                 // `written` becomes true only when the flush succeeds, so a failed write is tried
                 // again. The dnd run is first asked for after the write, so its announcement
                 // finds the new list in place.
                 if (!written) {
                     KavoPersistenceStore files(store);
                     files.saveServices({chat, mail});
                     written = files.flush().has_value();
                 }
                 // A service missing from a list is not treated like one removed by the program:
                 // Team Desk leaves the rail, but its folders and its card must still be there.
                 return rewrittenReload.exitStatus() == 0 && railNames(root) == std::vector{chat.name, mail.name} &&
                        everyServiceKeepsItsData(root);
             }},
            {"the older list put back brings Team Desk back on the site data it left",
             [&, written = false]() mutable {
                 if (!written) {
                     KavoPersistenceStore files(store);
                     files.saveServices({desk, chat, mail});
                     written = files.flush().has_value();
                 }
                 // Here "again" is the proof: the page was loaded anew and found the mark that it
                 // had stored before it left the list.
                 return restoredReload.exitStatus() == 0 && railNames(root) == allNames() &&
                        pageSettled(vm, desk.id, "Team Desk again") && everyServiceKeepsItsData(root);
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// The window may be shown long after the start: what it could not read at the start is told until dismissed.
TEST_F(VornKavoApplicationCommandLineRemoval, AServicesFileCutShortBeforeTheStartIsKeptAsideAndTheWindowSaysWhere) {
    // Damaged before the run, so the application has no earlier list in memory to fall back on.
    // That is why the rail is expected to be empty here, unlike in the test before.
    const auto whole = *readWholeFile(servicesFile);
    ASSERT_TRUE(writeFileAtomically(servicesFile, whole.substr(0, whole.size() / 2)));
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            {"the window opens without services and shows where the file it could not read was kept",
             [&] {
                 const auto texts = root.keptAsideFiles().texts();
                 // The notice must be mapped as well as filled, since a text in a hidden notice
                 // would not reach the user.
                 return railNames(root).empty() && root.keptAsideFiles().get_mapped() && texts.size() == 1 &&
                        texts[0].starts_with("The file services.json could not be read and was kept as " +
                                             servicesFile.string() + ".unreadable-");
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "start-damaged-services.png"),
            {"its OK button dismisses the notice",
             [&, pressed = false]() mutable {
                 auto& notice = root.keptAsideFiles();
                 // Pressed once: after the notice is dismissed there may be no button left to
                 // find. `pressed` takes the result of activate(), so a button that does not react
                 // yet is tried again.
                 if (!pressed) {
                     auto* ok = findWidget<Gtk::Button>(notice,
                                                        [](Gtk::Button& button) { return button.get_label() == "OK"; });
                     if (!ok) throw std::runtime_error("no OK button");
                     pressed = ok->activate();
                 }
                 return !notice.get_visible() && notice.texts().empty();
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// A store file deleted while the window runs costs nothing: the window writes it back at once, the program works
// on the window's list (waiting for it when it comes second), and a quit writes back what is still missing.
TEST_F(VornKavoApplicationCommandLineRemoval, AStoreFileDeletedUnderTheWindowIsWrittenBackAndTheProgramWorksOnIt) {
    // The page must be there before the program adds its service, because the running application
    // is expected to show the new service.
    server.addPage("/delta", rememberingPage("Delta Desk", 0xF0E0FF));
    CommandLineRun list(dataHome, {"list"});
    CommandLineRun status(dataHome, {"status"});
    CommandLineRun add(dataHome, {"add", server.url("/delta"), "--name", "Delta Desk"});
    CommandLineRun dndOn(dataHome, {"dnd", "on"});
    // The added service is expected at the end, with the order of the three others unchanged.
    const auto withDelta = std::vector<std::string>{desk.name, chat.name, mail.name, "Delta Desk"};
    const auto first = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        return Script::Steps{
            everyPageLoaded(vm, root),
            {"services.json deleted: list and status show the window's three services",
             [&, deleted = false]() mutable {
                 // remove() returns true only when it deleted something, and the flag then stops
                 // further tries. Without it, each try would delete the file that the window had
                 // just written back.
                 if (!deleted) deleted = std::filesystem::remove(servicesFile);
                 // The second half is evaluated only when `list` has ended, so the two programs
                 // run one after the other: `status` starts on the try that finds `list` finished.
                 if (!list.exitStatus() || !status.exitStatus()) return false;
                 if (list.exitStatus() != 0 || status.exitStatus() != 0)
                     throw std::runtime_error("unexpected: " + list.standardError() + status.standardError());
                 for (const auto& name : allNames())
                     if (list.standardOutput().find(name) == std::string::npos)
                         throw std::runtime_error("list lacks " + name + ": " + list.standardOutput());
                 if (!status.standardOutput().starts_with("VornKavo: 3 services"))
                     throw std::runtime_error("unexpected: " + status.standardOutput());
                 return storedNames() == allNames() && railNames(root) == allNames();
             }},
            {"deleted again, with an add that looks before the window writes it back: the add waits and both count",
             [&, started = false]() mutable {
                 if (!started) {
                     // Set before anything else, so the deletion and the start of `add` happen
                     // once even though the step is tried many times while the program works.
                     started = true;
                     // The window hears of the deletion only once this step returns; the program, which looks
                     // whether the application holds the store only when it finds no list, has looked by then.
                     FileOpenWatch lookedForTheApplication(store / KavoApplicationStoreLock::fileName);
                     // The watch is already in place here, so the program cannot open the lock
                     // file unnoticed. Waiting inside the step holds up the window's loop on
                     // purpose; returning earlier would let the window write the file back before
                     // the program had looked.
                     std::filesystem::remove(servicesFile);
                     (void)add.exitStatus();
                     if (!lookedForTheApplication.waitForOpening(std::chrono::seconds(60)))
                         throw std::runtime_error("the program never looked for the application");
                 }
                 if (!add.exitStatus()) return false;
                 if (add.exitStatus() != 0) throw std::runtime_error("unexpected: " + add.standardError());
                 // Disk and rail must both show four names. If the program had started from an
                 // empty list, only Delta Desk would be stored; if the window had overwritten the
                 // program's change, Delta Desk would be missing.
                 return storedNames() == withDelta && railNames(root) == withDelta;
             }},
            {"settings.json deleted, then dnd on: do-not-disturb is on and every other setting is kept",
             [&, deleted = false]() mutable {
                 if (!deleted) deleted = std::filesystem::remove(store / "settings.json");
                 if (!dndOn.exitStatus()) return false;
                 if (dndOn.exitStatus() != 0) throw std::runtime_error("unexpected: " + dndOn.standardError());
                 // The drawer and the panel mode come from SetUp, so finding them shows that the
                 // contents of the deleted file were kept. Comparing the whole stored object with
                 // the one in the window covers the other settings.
                 const auto& shown = vm.settingsEditing().state.settings.get();
                 const auto stored = KavoPersistenceStore(store).readSettings();
                 return shown.doNotDisturb && shown.showUnifiedFeedDrawer &&
                        shown.rightPanelMode == KavoRightPanelMode::feed && stored && *stored && **stored == shown;
             }},
            {"services.json deleted as the window quits", [&] { return std::filesystem::remove(servicesFile); }},
        };
    });
    EXPECT_EQ(first.failedStep, "");
    // The file was deleted in the last step, so its being there now, with all four names, is the
    // work of the quitting application.
    EXPECT_EQ(storedNames(), withDelta);

    // A second application on the same store, which can know only what the first one left on disk.
    const auto second = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        return Script::Steps{
            {"the next start shows every service, each signed in on the site data it left",
             [&] {
                 // "again" on the three older pages shows that their site data outlasted the
                 // deletions and the restart. Do-not-disturb comes from the dnd run after
                 // settings.json was deleted.
                 return railNames(root) == withDelta && pageSettled(vm, desk.id, "Team Desk again") &&
                        pageSettled(vm, chat.id, "Bravo Chat again") && pageSettled(vm, mail.id, "Cobalt Mail again") &&
                        vm.settingsEditing().state.settings.get().doNotDisturb;
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(second.failedStep, "");
}

// What other programs write is read before the window saves that file again: a kept copy the user repaired and put
// back, and a removal on the store named with --store-dir, which announces nothing.
TEST_F(VornKavoApplicationCommandLineRemoval, AFilePutBackAndARemovalOnANamedStoreAreReadBeforeTheWindowsNextSave) {
    server.addPage("/echo", rememberingPage("Echo Room", 0xE0FFF4));
    // Not part of the stored list yet: it enters through the repaired file, so the window can know
    // it only by reading that file.
    auto echo = fixtureService("Echo Room", server.url("/echo"), 3);
    CommandLineRun remove(dataHome, {"--store-dir", store.string(), "remove", "Bravo Chat"});
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // Takes the service by value, so the fixture's own names stay unchanged for the
        // comparisons. The steps copy this helper because they run after the enclosing function
        // has returned.
        auto rename = [&vm](KavoServiceInstance service, const std::string& name) {
            service.name = name;
            vm.serviceListCommands().updateService(service);
        };
        return Script::Steps{
            everyPageLoaded(vm, root),
            {"services.json cut short: the window keeps a copy aside, says so and writes its own list",
             [&, cut = false]() mutable {
                 // Cut once. A second cut would spoil the list that the window has just written
                 // back and could add another notice to the single one expected.
                 if (!cut) {
                     const auto whole = *readWholeFile(servicesFile);
                     cut = writeFileAtomically(servicesFile, whole.substr(0, whole.size() / 2)).has_value();
                 }
                 return root.keptAsideFiles().texts().size() == 1 && storedNames() == allNames();
             }},
            {"the copy, repaired with a service the window lacks, is put back: the rail shows it",
             [&, putBack = false]() mutable {
                 // No command is run after this write, unlike in the test with the dnd runs, so
                 // the rail can change only if the window notices the new file by itself.
                 if (!putBack) {
                     KavoPersistenceStore repaired(store);
                     repaired.saveServices({desk, chat, mail, echo});
                     putBack = repaired.flush().has_value();
                 }
                 return railNames(root) == std::vector{desk.name, chat.name, mail.name, echo.name};
             }},
            {"a change in the window: the list on disk has the copy's services and the change",
             [&, rename, changed = false]() mutable {
                 if (!changed) {
                     // Changing the very service that came from the file is the hard case: a save
                     // from the window's earlier list would store three names and lose Echo Room
                     // altogether.
                     rename(echo, "Echo Lounge");
                     changed = true;
                 }
                 return storedNames() == std::vector<std::string>{desk.name, chat.name, mail.name, "Echo Lounge"};
             }},
            {"vornkavo --store-dir on the window's store removes Bravo Chat: its data goes, the others keep theirs",
             [&] {
                 // An empty status means that the program is still running, so the step waits; a
                 // failure throws with the program's message.
                 if (!remove.exitStatus()) return false;
                 if (remove.exitStatus() != 0) throw std::runtime_error("unexpected: " + remove.standardError());
                 return railNames(root) == std::vector<std::string>{desk.name, mail.name, "Echo Lounge"} &&
                        !std::filesystem::exists(folders.dataDirectory(chat.sessionID)) &&
                        hasWebsiteDataAndCache(desk) && hasWebsiteDataAndCache(mail);
             }},
            {"the window's next save keeps it gone",
             [&, rename, changed = false]() mutable {
                 if (!changed) {
                     // Any change that makes the window save will do. Saved from a list older than
                     // the removal, the file would hold four names and Bravo Chat would be back;
                     // three names show that the removal was read first.
                     rename(desk, "Team Desk West");
                     changed = true;
                 }
                 return storedNames() == std::vector<std::string>{"Team Desk West", mail.name, "Echo Lounge"};
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "store-file-put-back.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
