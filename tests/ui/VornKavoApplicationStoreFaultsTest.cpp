// The running application on a store that fails it a second way: a removal record that names a listed service's
// session, the folder's lock held by a stopped program, a disk that refuses every write for a while, and another
// program writing the services as the window changes them. The window keeps answering, tells what it could not
// save, and loses nothing it showed as done.

#include <gio/gio.h>

#include <atomic>
#include <thread>

#include "app/Views/KavoUnsavedChangesNotice.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "core/Services/KavoSessionFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/FolderWriteLock.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "support/unit/ImmutableFolder.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "ui/ApplicationJourneyFixture.hpp"
#include "ui/CommandLineRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

using namespace std::chrono;

// A page that says in its title whether its site data was there when it loaded.
std::string siteDataPage(const std::string& name, std::uint32_t colour) {
    return page(name, colour,
                "<script>document.title = '" + name +
                    " ' + (localStorage.getItem('seen') ? 'again' : 'first');"
                    "localStorage.setItem('seen', 'yes');</script>");
}

// A program that holds the store folder's write lock until it is ended, as a command stopped in the middle of its
// write does.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& folder) {
        const char* argv[] = {"flock", "--exclusive", "--no-fork", folder.c_str(), "sleep", "120", nullptr};
        process_ = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_NONE, nullptr);
    }
    ~LockHolder() { end(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool started() const { return process_ != nullptr; }
    void end() {
        if (!process_) return;
        g_subprocess_force_exit(process_);
        g_subprocess_wait(process_, nullptr, nullptr);
        g_clear_object(&process_);
    }

private:
    GSubprocess* process_ = nullptr;
};

class VornKavoApplicationStoreFaults : public VornKavoApplicationJourney {
protected:
    void SetUp() override {
        VornKavoApplicationJourney::SetUp();
        // The program's word that the store changed goes to every application on the bus.
        ASSERT_TRUE(bus.ok());
        server.addPage("/desk", siteDataPage("Team Desk", 0xE8F4EA));
        server.addPage("/chat", siteDataPage("Bravo Chat", 0xFFF4E0));
        desk.keepAwake = chat.keepAwake = true;
        writeStore(store, {desk, chat});
    }

    // What the store holds now, read as another program reads it.
    std::vector<KavoServiceInstance> storedServices() const {
        auto stored = KavoPersistenceStore(store).readServices();
        return stored && *stored ? **stored : std::vector<KavoServiceInstance>{};
    }
    KavoSettings storedSettings() const {
        auto stored = KavoPersistenceStore(store).readSettings();
        return stored && *stored ? **stored : KavoSettings{};
    }
    std::optional<KavoServiceInstance> stored(const VornUUID& id) const {
        for (const auto& service : storedServices())
            if (service.id == id) return service;
        return std::nullopt;
    }
    bool hasSiteData(const KavoServiceInstance& service) const {
        return std::filesystem::exists(folders.dataDirectory(service.sessionID));
    }
    // Whether the notice at the window's foot has a row that starts with `start`.
    static bool noticeSays(KavoMainView& root, const std::string& start) {
        const auto texts = root.unsavedChanges().texts();
        return root.unsavedChanges().get_mapped() &&
               std::any_of(texts.begin(), texts.end(), [&](const auto& text) { return text.starts_with(start); });
    }

    PrivateSessionBus bus;
    const std::filesystem::path dataHome = temp.path() / "data";
    const std::filesystem::path store = dataHome / "Quillmere" / "VornKavo";
    const KavoSessionFolders folders = KavoSessionFolders::ofStore(store);
    KavoServiceInstance desk = fixtureService("Team Desk", server.url("/desk"), 0);
    KavoServiceInstance chat = fixtureService("Bravo Chat", server.url("/chat"), 1);
};

}  // namespace

// A record for a service no list names, on the session of one that is listed (made by hand, or left by an older
// list put back): the listed service keeps its website data, now and after a restart.
TEST_F(VornKavoApplicationStoreFaults, ARecordForAnUnlistedServiceNeverTakesTheDataOfAListedServicesSession) {
    auto ghost = fixtureService("Ghost Chat", server.url("/chat"), 2);
    ghost.sessionID = chat.sessionID;
    server.addPage("/delta", siteDataPage("Delta Desk", 0xF0E0FF));
    CommandLineRun add(dataHome, {"add", server.url("/delta"), "--name", "Delta Desk"});
    const auto first = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            {"both pages load with site data of their own",
             [&] {
                 return pageSettled(vm, desk.id, "Team Desk first") && pageSettled(vm, chat.id, "Bravo Chat first") &&
                        hasSiteData(desk) && hasSiteData(chat);
             }},
            {"a record names Ghost Chat on Bravo Chat's session, and the program adds a service",
             [&, recorded = false]() mutable {
                 if (!recorded) recorded = KavoRemovalRecord(store).add(ghost, {ghost}).has_value();
                 if (!add.exitStatus()) return false;
                 if (add.exitStatus() != 0) throw std::runtime_error("unexpected: " + add.standardError());
                 return KavoRemovalRecord(store).read().removals.empty() &&
                        vm.serviceListing().serviceList.services.get().size() == 3;
             }},
            {"a while later Bravo Chat's page and site data are still there",
             [&, since = std::optional<steady_clock::time_point>()]() mutable {
                 if (!pageSettled(vm, chat.id, "Bravo Chat first") || !hasSiteData(chat))
                     throw std::runtime_error("Bravo Chat's site data went");
                 return steady_clock::now() - since.emplace(since.value_or(steady_clock::now())) > seconds(2);
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(first.failedStep, "");

    const auto second = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            {"after a restart Bravo Chat comes back on the site data it left",
             [&] { return pageSettled(vm, chat.id, "Bravo Chat again"); }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(second.failedStep, "");
}

// A program stopped while it holds the store folder's lock, for longer than the whole run: the window keeps
// answering the Control API after its own change and a hand edit, quits promptly, and its change and the hand edit
// are both on disk afterwards.
TEST_F(VornKavoApplicationStoreFaults, AFolderLockHeldForLongNeitherFreezesTheWindowNorLosesItsChange) {
    KavoSettings settings;
    const int port = 20000 + getpid() % 20000;  // apart from other test processes and the default port
    settings.aiAgentControlAPIPort = port;
    {
        KavoPersistenceStore files(store);
        auto withAPI = settings;
        withAPI.aiAgentControlAPIEnabled = true;
        files.saveSettings(withAPI);
        ASSERT_TRUE(files.flush());
    }
    LockHolder holder(store);
    ASSERT_TRUE(holder.started());
    // The Control API is asked from a thread of the test's all along, as an agent asks it.
    std::atomic<bool> probing = true, timing = false;
    std::atomic<long> slowestAnswerMs = 0;
    std::atomic<int> answers = 0;
    std::thread prober;
    steady_clock::time_point quitAsked;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        return Script::Steps{
            {"the Control API answers and another program holds the store's lock",
             [&, started = false]() mutable {
                 if (!started) {
                     started = true;
                     prober = std::thread([&] {
                         while (probing) {
                             const auto asked = steady_clock::now();
                             const bool answered = KavoControlAPIClient(port, store)
                                                       .requestSync("/api/services", "GET", std::nullopt, 10)
                                                       .has_value();
                             const auto took = duration_cast<milliseconds>(steady_clock::now() - asked).count();
                             if (answered && timing) {
                                 ++answers;
                                 slowestAnswerMs = std::max<long>(slowestAnswerMs, took);
                             }
                             if (answered && !timing) answers = -1;
                             std::this_thread::sleep_for(milliseconds(100));
                         }
                     });
                 }
                 return answers.load() == -1 && !FolderWriteLock::holderOf(store).empty();
             }},
            {"the window lets Team Desk sleep and a hand edit changes the settings",
             [&, changed = false]() mutable {
                 if (!changed) {
                     changed = true;
                     answers = 0;
                     timing = true;
                     vm.serviceListCommands().toggleKeepAwake(desk.id);
                     auto edited = storedSettings();
                     edited.maxFeedItems = 77;
                     if (!writeFileAtomically(store / "settings.json", prettyJSON(edited.toJSON())))
                         throw std::runtime_error("no hand edit");
                 }
                 return vm.settingsEditing().state.settings.get().maxFeedItems == 77;
             }},
            {"the window answers throughout a few seconds of the hold",
             [since = std::optional<steady_clock::time_point>()]() mutable {
                 return steady_clock::now() - since.emplace(since.value_or(steady_clock::now())) > seconds(4);
             }},
            {"the quit is asked for",
             [&] {
                 probing = false;
                 quitAsked = steady_clock::now();
                 return true;
             }},
        };
    });
    const auto quitTook = steady_clock::now() - quitAsked;
    probing = false;
    if (prober.joinable()) prober.join();
    EXPECT_EQ(run.failedStep, "");
    EXPECT_GT(answers.load(), 10);
    // A main loop that waited for the lock would answer no sooner than the writer's patience.
    EXPECT_LT(slowestAnswerMs.load(), 1500) << "the window stopped answering";
    EXPECT_LT(quitTook, seconds(4)) << "the quit waited for the lock";
    ASSERT_FALSE(FolderWriteLock::holderOf(store).empty()) << "the lock was held to the end";
    const auto stayedDesk = stored(desk.id);
    ASSERT_TRUE(stayedDesk);
    EXPECT_FALSE(stayedDesk->keepAwake) << "the window's change is on disk";
    EXPECT_EQ(storedSettings().maxFeedItems, 77) << "the hand edit is kept";
}

// A read-only store: a zoom step and do-not-disturb show at once, the window says it could not save them and why,
// and once the store takes writes again both reach the disk while the application runs.
TEST_F(VornKavoApplicationStoreFaults, ChangesTheDiskRefusedAreToldAndReachItOnceItTakesThem) {
    std::unique_ptr<ImmutableFolder> readOnly;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        const auto zoomedDesk = [&vm, this] {
            const auto* shown = vm.serviceListing().serviceList.find(desk.id);
            return shown && shown->zoomLevel > 1.05;
        };
        return Script::Steps{
            {"Team Desk's page loads", [&] { return pageSettled(vm, desk.id, "Team Desk first"); }},
            {"the store turns read-only; Team Desk zooms in a step and do-not-disturb goes on",
             [&, zoomedDesk, changed = false]() mutable {
                 if (!changed) {
                     changed = true;
                     readOnly = std::make_unique<ImmutableFolder>(store);
                     if (!readOnly->held()) throw std::runtime_error("needs the immutable attribute");
                     vm.selectServiceFromOutside(desk.id);
                     vm.pageCommands().adjustZoomActive(0.1);
                     vm.doNotDisturbControl().toggleDoNotDisturb(true);
                 }
                 return zoomedDesk() && vm.settingsEditing().state.settings.get().doNotDisturb;
             }},
            {"the window says neither could be saved, and why",
             [&] {
                 return noticeSays(root, "The change to services.json could not be saved. VornKavo may not write") &&
                        noticeSays(root, "The change to settings.json could not be saved. VornKavo may not write");
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "store-read-only.png"),
            {"the store takes writes again: both changes reach the disk and the notice goes",
             [&] {
                 readOnly.reset();
                 const auto onDisk = stored(desk.id);
                 return onDisk && onDisk->zoomLevel > 1.05 && storedSettings().doNotDisturb &&
                        !root.unsavedChanges().get_visible();
             }},
            faviconSearchesEnded(),
        };
    });
    readOnly.reset();
    EXPECT_EQ(run.failedStep, "");
}

// The window changes a service just as another program writes the list with a service more: the list on disk has
// both, or the window says plainly that its change was not kept, and shows that program's list either way.
TEST_F(VornKavoApplicationStoreFaults, AWindowChangeAsAnotherProgramWritesIsKeptOrToldOf) {
    server.addPage("/delta", siteDataPage("Delta Desk", 0xF0E0FF));
    const auto delta = fixtureService("Delta Desk", server.url("/delta"), 2);
    bool kept = false;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            {"both services are listed", [&] { return railNames(root).size() == 2; }},
            {"the window lets Team Desk sleep as another program adds Delta Desk",
             [&, written = false]() mutable {
                 if (!written) {
                     vm.serviceListCommands().toggleKeepAwake(desk.id);
                     KavoPersistenceStore theirs(store);
                     theirs.saveServices({desk, chat, delta});
                     written = theirs.flush().has_value();
                 }
                 const auto onDisk = stored(desk.id);
                 kept = onDisk && !onDisk->keepAwake && stored(delta.id);
                 const bool told = noticeSays(root, "A change made in the window to services.json was not kept");
                 return railNames(root) == std::vector<std::string>{desk.name, chat.name, delta.name} && (kept || told);
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "store-change-overtaken.png"),
            {"its OK button dismisses what was told",
             [&, pressed = false]() mutable {
                 auto& notice = root.unsavedChanges();
                 if (kept) return true;
                 if (!pressed) {
                     auto* ok = findWidget<Gtk::Button>(notice,
                                                        [](Gtk::Button& button) { return button.get_label() == "OK"; });
                     if (!ok) throw std::runtime_error("no OK button");
                     pressed = ok->activate();
                 }
                 return !notice.get_visible() && notice.texts().empty();
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_NE(stored(delta.id), std::nullopt) << "the other program's service stays";
}
