// The store's folder beside the running application when a second thing goes wrong: the whole folder deleted,
// a hand edit written slowly, another program keeping the folder locked. The window makes the folder again with
// everything it holds and keeps hearing it, takes an edit once its writer is done and never sets it aside, and the
// command-line program beside it keeps working on the window's list, or says plainly why it cannot.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/Views/KavoKeptAsideFilesNotice.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/FolderWriteLock.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "ui/ApplicationJourneyFixture.hpp"
#include "ui/CommandLineRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

class VornKavoApplicationStoreFolder : public VornKavoApplicationJourney {
protected:
    void SetUp() override {
        VornKavoApplicationJourney::SetUp();
        // The program's word that the store changed goes to every application on the bus.
        ASSERT_TRUE(bus.ok());
        // Each page's colour, after its path; every listed page stays awake.
        for (const auto& [path, colour] :
             {std::pair{"/desk", 0xE8F4EA}, {"/chat", 0xFFF4E0}, {"/mail", 0xE0ECFF}, {"/kilo", 0xF0E0FF}})
            server.addPage(path, page(titleOf.at(path), static_cast<std::uint32_t>(colour)));
        desk.keepAwake = chat.keepAwake = mail.keepAwake = true;
        // The Control API on, at a port of this test's own, for `vornkavo snapshot`.
        KavoSettings settings;
        settings.aiAgentControlAPIPort = RecordingHttpServer::unusedPort();
        KavoPersistenceStore files(store);
        files.saveServices({desk, chat, mail});
        files.saveSettings(settings);
        ASSERT_TRUE(files.flush());
    }

    std::vector<std::string> allNames() const { return {desk.name, chat.name, mail.name}; }
    // The names the services file lists, none while it is missing or cannot be read.
    std::optional<std::vector<std::string>> storedNames() const {
        const auto stored = KavoPersistenceStore(store).readServices();
        if (!stored || !*stored) return std::nullopt;
        std::vector<std::string> names((*stored)->size());
        std::transform((*stored)->begin(), (*stored)->end(), names.begin(), [](const auto& s) { return s.name; });
        return names;
    }
    // The files the store keeps aside as unreadable.
    std::vector<std::string> keptAside() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(store, ec))
            if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
                names.push_back(entry.path().filename());
        return names;
    }
    std::pair<std::string, Script::Step> everyPageLoaded(KavoWorkspaceViewModel& vm) {
        return {"every page loads", [&vm, this] {
                    return pageSettled(vm, desk.id, "Team Desk") && pageSettled(vm, chat.id, "Bravo Chat") &&
                           pageSettled(vm, mail.id, "Cobalt Mail");
                }};
    }

    PrivateSessionBus bus;
    // The program's default store is the application's.
    const std::filesystem::path dataHome = temp.path() / "data";
    const std::filesystem::path store = dataHome / "Quillmere" / "VornKavo";
    const std::filesystem::path servicesFile = store / "services.json";
    const std::map<std::string, std::string> titleOf{
        {"/desk", "Team Desk"}, {"/chat", "Bravo Chat"}, {"/mail", "Cobalt Mail"}, {"/kilo", "Kilo"}};
    KavoServiceInstance desk = fixtureService(titleOf.at("/desk"), server.url("/desk"), 0);
    KavoServiceInstance chat = fixtureService(titleOf.at("/chat"), server.url("/chat"), 1);
    KavoServiceInstance mail = fixtureService(titleOf.at("/mail"), server.url("/mail"), 2);
};

// A file written in place, as a shell's `tool > file` does: emptied at once, its new text written `pause` later,
// and closed.
class SlowInPlaceWrite {
public:
    SlowInPlaceWrite(const std::filesystem::path& file, std::string text, std::chrono::milliseconds pause)
        : descriptor_(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)),
          text_(std::move(text)),
          due_(std::chrono::steady_clock::now() + pause) {
        if (descriptor_ < 0) throw std::runtime_error("cannot open " + file.string());
    }
    ~SlowInPlaceWrite() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    SlowInPlaceWrite(const SlowInPlaceWrite&) = delete;
    SlowInPlaceWrite& operator=(const SlowInPlaceWrite&) = delete;

    // Writes the text and closes the file once the pause is over; whether it has.
    bool finish() {
        if (descriptor_ < 0) return true;
        if (std::chrono::steady_clock::now() < due_) return false;
        if (::write(descriptor_, text_.data(), text_.size()) != static_cast<ssize_t>(text_.size()))
            throw std::runtime_error("the slow write was cut short");
        ::close(std::exchange(descriptor_, -1));
        return true;
    }

private:
    int descriptor_;
    std::string text_;
    std::chrono::steady_clock::time_point due_;
};

// The bytes the store writes for `write`, made in a folder of their own.
std::string storeBytes(const std::function<void(KavoPersistenceStore&)>& write, const std::string& file) {
    TemporaryDirectory elsewhere{"vorn-hand-edit"};
    KavoPersistenceStore files(elsewhere.path());
    write(files);
    if (!files.flush()) throw std::runtime_error("cannot make the hand edit");
    return *readWholeFile(elsewhere.path() / file);
}

}  // namespace

// `rm -rf` of the store's folder while the window runs: the window makes the folder again with its services and
// settings, holds the store again and writes the Control API's token back, and keeps hearing the new folder: a
// services file deleted next is written back at once, `vornkavo add` with the file missing waits for the window's
// copy and adds to it, and `vornkavo snapshot` is let in. After a restart every service is there.
TEST_F(VornKavoApplicationStoreFolder, AStoreFolderDeletedUnderTheWindowIsMadeAgainWithEverythingItHeld) {
    const auto withKilo = std::vector<std::string>{desk.name, chat.name, mail.name, "Kilo"};
    CommandLineRun add(dataHome, {"add", server.url("/kilo"), "--name", "Kilo"});
    CommandLineRun snapshot(dataHome, {"snapshot"});
    std::optional<std::string> token;
    const auto first = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        return Script::Steps{
            everyPageLoaded(vm),
            {"the Control API has written its token",
             [&] { return (token = KavoControlAPIContract::readExistingToken(store)).has_value(); }},
            {"the store's folder deleted: it is made again with the services, the settings, the lock and the token",
             [&, deleted = false]() mutable {
                 if (!deleted) {
                     std::error_code ec;
                     // The web engine may write into the folder while it goes; then it is deleted again.
                     std::filesystem::remove_all(store, ec);
                     deleted = !ec;
                     return false;
                 }
                 return storedNames() == allNames() && std::filesystem::exists(store / "settings.json") &&
                        KavoApplicationStoreLock::isHeld(store) &&
                        KavoControlAPIContract::readExistingToken(store) == token;
             }},
            {"services.json deleted in the new folder at once: written back within three seconds",
             [&, deletedAt = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
                 if (!deletedAt) {
                     if (!std::filesystem::remove(servicesFile)) throw std::runtime_error("no services file");
                     deletedAt = std::chrono::steady_clock::now();
                 }
                 if (storedNames() == allNames()) return true;
                 if (std::chrono::steady_clock::now() - *deletedAt > std::chrono::seconds(3))
                     throw std::runtime_error("the deletion was not heard");
                 return false;
             }},
            {"deleted again with vornkavo add beside: the add waits for the window's list and adds Kilo to it",
             [&, started = false]() mutable {
                 if (!std::exchange(started, true))
                     add.startUntilItOpens(store / KavoApplicationStoreLock::fileName,
                                           [&] { std::filesystem::remove(servicesFile); });
                 return add.succeeded() && storedNames() == withKilo && railNames(root) == withKilo;
             }},
            {"vornkavo snapshot is let in with the token written back",
             [&] { return snapshot.succeeded() && !snapshot.standardOutput().empty(); }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(first.failedStep, "");

    const auto second = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& root = mainView(delegate);
        return Script::Steps{
            {"the next start shows every service", [&] { return railNames(root) == withKilo; }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(second.failedStep, "");
}

// A hand edit written in place, its text 0.8 s after the file was emptied: the window takes the finished edit,
// of the services and of the settings, and sets nothing aside.
TEST_F(VornKavoApplicationStoreFolder, AHandEditWrittenSlowlyIsTakenOnceItsWriterIsDoneAndNothingIsSetAside) {
    const auto pause = std::chrono::milliseconds(800);
    const auto services = storeBytes(
        [&](KavoPersistenceStore& files) {
            files.saveServices({desk, mail});
        },
        "services.json");
    const auto settings = storeBytes(
        [&](KavoPersistenceStore& files) {
            auto edited = KavoPersistenceStore(store).loadSettings();
            edited.doNotDisturb = true;
            files.saveSettings(edited);
        },
        "settings.json");
    std::unique_ptr<SlowInPlaceWrite> write;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        const auto nothingSetAside = [this, &root] {
            if (!keptAside().empty() || !root.keptAsideFiles().texts().empty())
                throw std::runtime_error("set aside: " + (keptAside().empty() ? "" : keptAside().front()));
            return true;
        };
        return Script::Steps{
            everyPageLoaded(vm),
            {"services.json emptied, and written without Bravo Chat 0.8 s later",
             [&, nothingSetAside] {
                 if (!write) write = std::make_unique<SlowInPlaceWrite>(servicesFile, services, pause);
                 nothingSetAside();
                 return write->finish();
             }},
            {"the rail shows the edit, and nothing was set aside",
             [&, nothingSetAside] {
                 return nothingSetAside() && railNames(root) == std::vector{desk.name, mail.name} &&
                        *readWholeFile(servicesFile) == services;
             }},
            {"settings.json emptied, and written with do-not-disturb on 0.8 s later",
             [&, nothingSetAside, started = false]() mutable {
                 if (!std::exchange(started, true))
                     write = std::make_unique<SlowInPlaceWrite>(store / "settings.json", settings, pause);
                 nothingSetAside();
                 return write->finish();
             }},
            {"the window takes do-not-disturb, and nothing was set aside",
             [&, nothingSetAside] {
                 return nothingSetAside() && vm.settingsEditing().state.settings.get().doNotDisturb &&
                        *readWholeFile(store / "settings.json") == settings;
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// Another program keeps the store's folder locked: `vornkavo add` beside the window ends within seconds, naming
// the holder, with the file as it was; once the lock is let go the next add lands in the window.
TEST_F(VornKavoApplicationStoreFolder, AnAddBesideAFolderLockedByAnotherProgramEndsWithinSecondsNamingIt) {
    CommandLineRun blocked(dataHome, {"add", server.url("/kilo"), "--name", "Kilo"});
    CommandLineRun landed(dataHome, {"add", server.url("/kilo"), "--name", "Kilo"});
    GPid holder = 0;
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        return Script::Steps{
            everyPageLoaded(vm),
            {"a program holds the store folder's lock for 40 s, and vornkavo add ends within seconds naming it",
             [&, before = std::string(), started = std::chrono::steady_clock::time_point()]() mutable {
                 if (!holder) {
                     before = *readWholeFile(servicesFile);
                     const std::string folder = store.string();
                     // The holder is the sleep itself, so its end lets the lock go.
                     const char* argv[] = {"/usr/bin/flock", "--no-fork", folder.c_str(),
                                           "/usr/bin/sleep", "40",        nullptr};
                     GError* error = nullptr;
                     if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                        nullptr, &holder, &error))
                         throw std::runtime_error(error->message);
                     // Started once the holder has the lock.
                     while (FolderWriteLock::holderOf(store).empty()) g_usleep(10000);
                     started = std::chrono::steady_clock::now();
                 }
                 if (!blocked.exitStatus()) {
                     if (std::chrono::steady_clock::now() - started > std::chrono::seconds(15))
                         throw std::runtime_error("vornkavo add still waits for the lock");
                     return false;
                 }
                 const auto said = "The VornKavo store (" + store.string() + ") is locked by sleep (process " +
                                   std::to_string(holder) + "); nothing was changed.\n";
                 if (blocked.exitStatus() != 1 || blocked.standardError() != said)
                     throw std::runtime_error("unexpected: " + blocked.standardError());
                 return *readWholeFile(servicesFile) == before && railNames(root) == allNames();
             }},
            {"the lock let go, the next add lands in the window",
             [&] {
                 if (holder) {
                     ::kill(holder, SIGKILL);
                     ::waitpid(holder, nullptr, 0);
                     g_spawn_close_pid(std::exchange(holder, 0));
                 }
                 return landed.succeeded() &&
                        railNames(root) == std::vector{desk.name, chat.name, mail.name, std::string("Kilo")};
             }},
            faviconSearchesEnded(),
        };
    });
    if (holder) {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    }
    EXPECT_EQ(run.failedStep, "");
}
