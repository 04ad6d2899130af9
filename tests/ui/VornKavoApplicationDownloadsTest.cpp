// Downloads in the running application: the sign of a download in flight and of its end, a missing
// Downloads folder, a download under the privacy lock, and quitting while downloads are in progress.

#include <gtest/gtest.h>

#include <adwaita.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoDownloadsStrip.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/AttachmentServer.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A store with one service on a local inbox page, and a server whose files stay in download until
// the test ends.
struct MailboxWithDownloads {
    // The members below are already built when this body runs, so the store is written with a
    // service whose address the server has given. The Downloads folder is made here too, so a test
    // that needs it missing has to point the options elsewhere.
    MailboxWithDownloads() {
        server.addPage("/inbox", "<html><head><title>Fixture Inbox</title></head><body>inbox</body></html>");
        writeStore(temp.path() / "store", {mail});
        options.downloadsDirectory = temp.path() / "Downloads";
        std::filesystem::create_directories(options.downloadsDirectory);
    }

    // The order of these members matters: `mail` asks `server` for its address and `options` takes
    // its path from `temp`, so each must stand after what it uses. Destruction runs the other way,
    // so the temporary directory goes last, after both servers.
    TemporaryDirectory temp;
    FixtureServer server;
    AttachmentServer files;
    KavoServiceInstance mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    VornKavoMain::Options options = optionsOn(temp.path() / "store");
};

// The same, whose owner unlocks with "right horse", checked by the test's own PAM stacks.
struct OwnedMailbox : MailboxWithDownloads {
    // The accepted password is set up before the stacks are put to use, and both happen before a
    // test starts the application with these options.
    OwnedMailbox() {
        pam.acceptOwnerPassword("vornkavo", "right horse");
        checkedByTheTestsStacks = pam.useInNewPrograms();
    }

    PamWrapperStack pam;
    // Held for as long as the fixture lives. It is declared after `pam`, so it is released first,
    // while the stacks it refers to still exist.
    std::unique_ptr<PamWrapperStack::Use> checkedByTheTestsStacks;
};

// Looks the service up afresh at each call. A service with no runtime state yet counts as not
// live, and so does one that is awake but still loading; the steps wait for this before they load
// a download's address into the page.
bool pageIsLive(KavoWorkspaceViewModel& vm, const VornUUID& id) {
    const auto& states = vm.serviceListing().runtime.runtimeStates.get();
    const auto state = states.find(id);
    return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake && !state->second.isLoading;
}

}  // namespace

// While a download runs, the foot of the window shows the file's name and how far it has come; at its end
// the sign goes and a toast says where the file went, with a way to show it, or why it failed.
TEST(VornKavoApplication, ADownloadShowsItsProgressWhileItRunsAndThenItsEnd) {
    MailboxWithDownloads mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;

    const auto run = runScripted(mailbox.options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        auto* strip = findWidget<KavoDownloadsStrip>(*window);
        // Makes a step that is polled until it returns true. `started` belongs to the closure, so
        // the address is loaded once however many polls follow, and each call of `downloading`
        // yields a step with a flag of its own. The id and the path are copied because the step
        // runs after this function has returned.
        auto downloading = [&vm, &pool, &files, id = mail.id](std::string path) {
            return [&vm, &pool, &files, id, path = std::move(path), started = false]() mutable {
                if (!started && pageIsLive(vm, id)) {
                    pool.loadURL(files.url(path), id);
                    started = true;
                }
                // Done once the server holds the response midway. Both uses can expect exactly 1,
                // because the first held response is finished before the second download begins.
                return started && files.heldCount() == 1;
            };
        };
        auto shows = [strip](std::string title, std::string amount) {
            // Both texts must match in full and the strip must be mapped, so right words in a
            // hidden strip do not pass. A strip that was not found makes the step fail instead of
            // crashing.
            return [strip, title = std::move(title), amount = std::move(amount)] {
                return strip && strip->get_mapped() && strip->title().get_text().raw() == title &&
                       strip->amount().get_text().raw() == amount;
            };
        };
        auto toastSays = [strip, window](std::function<bool(const std::string&)> text) {
            // Waits for two things together: the strip hidden and the toast's text accepted. The
            // strip is used without a null check, which holds because a `shows` step, which needs
            // the strip, comes before each use. The toast's label is looked up at every poll, so
            // one created later is found.
            return [strip, window, text = std::move(text)] {
                auto* toast = findWidget<Gtk::Label>(*window, "kavo-toast-message");
                return !strip->get_visible() && toast && text(toast->get_text().raw());
            };
        };
        return Script::Steps{
            {"a download without a size is held", downloading("/held")},
            {"the sign names the file and shows what came so far", shows("Downloading report.txt", "4.1 KB")},
            {"the rest comes",
             [&files] {
                 // Lets the server send the rest and ends the step at once; the wait for the
                 // result is left to the next step.
                 files.finishHeld();
                 return true;
             }},
            {"the sign goes and the toast says where the file went",
             toastSays([](const std::string& text) { return text == "Saved report.txt to Downloads"; })},
            {"the toast can show the file", [window] { return buttonNamed(*window, "Show in Folder") != nullptr; }},
            {"a download of a known size is held at half", downloading("/held-sized")},
            {"the sign shows half", shows("Downloading report (2).txt", "50%")},
            {"the bar shows half",
             [strip, window, picture = artefactsDirectory() / "download-in-progress.png"] {
                 // Comparing the fraction for equality works because 0.5 has an exact binary form.
                 // If the screenshot cannot be written yet, the step stays open and is tried again
                 // at the next poll.
                 return strip->bar().get_fraction() == 0.5 && tryWriteScreenshot(*window, picture);
             }},
            {"its connection breaks",
             [&files] {
                 // Breaks the connection with half of the file delivered, so the download ends by
                 // a network failure and not by completion.
                 files.breakHeld();
                 return true;
             }},
            {"the sign goes and the toast says why in the interface's words, not the engine's",
             toastSays([](const std::string& text) {
                 // The "(2)" is there because the first download still lies in the folder as
                 // report.txt, so the second one was given a name of its own.
                 return text == "Could not download report (2).txt: the network connection failed.";
             })},
            {"in German the toast says it in German",
             [&vm, window, chosen = false]() mutable {
                 // No new download is started here: the toast already up has to change its wording
                 // when the language does. `chosen` keeps the language from being set again at
                 // each poll while the step waits for the new text.
                 if (!chosen) vm.settingsCommands().setLanguage(VornLanguage::de);
                 chosen = true;
                 auto* toast = findWidget<Gtk::Label>(*window, "kavo-toast-message");
                 return toast && toast->get_text().raw() ==
                                     "report (2).txt konnte nicht heruntergeladen werden: "
                                     "Die Netzwerkverbindung ist fehlgeschlagen.";
             }},
        };
    });
    // An empty name means that no step failed; otherwise the message shows which one did.
    EXPECT_EQ(run.failedStep, "");
    EXPECT_TRUE(std::filesystem::exists(mailbox.options.downloadsDirectory / "report.txt"));
    // The failed download must leave nothing under its final name, while the earlier file, checked
    // above, stays untouched.
    EXPECT_FALSE(std::filesystem::exists(mailbox.options.downloadsDirectory / "report (2).txt"));
}

// A new account on a small install has no Downloads folder. Where a file stands in its way, the download
// fails and the toast names the folder in the user's language; once the way is free, the next download
// makes the folder, private to the user, and saves into it.
TEST(VornKavoApplication, ADownloadMakesAMissingDownloadsFolderOrSaysWhyItCouldNot) {
    // The config home is moved into this directory before the language is written, so the setting
    // goes to a place of the test's own and is there when the application starts. `home` is
    // declared first and so outlives the changed environment.
    TemporaryDirectory home;
    ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "config").string());
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, "de"));
    MailboxWithDownloads mailbox;
    const auto& mail = mailbox.mail;
    auto& files = mailbox.files;
    // A plain file stands where the parent folder should be. No folder can be made beneath a file,
    // whatever rights the user has, so the failure does not depend on who runs the test.
    const auto inTheWay = home.path() / "home";
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the application runs.
    std::ofstream(inTheWay) << "a file, not a folder";
    const auto downloads = inTheWay / "Downloads";
    // Works on a copy, because the fixture's own options name a Downloads folder that its
    // constructor has already made.
    auto options = mailbox.options;
    options.downloadsDirectory = downloads;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // Downloads the attachment once the page is live, then waits for the toast reading `text`.
        auto downloadShows = [&vm, &pool, &files, window, id = mail.id](std::string text) {
            // The two steps below each get a closure with its own `started`, so each of them
            // downloads once. The text is looked for only after the load was asked for.
            return [&vm, &pool, &files, window, id, text = std::move(text), started = false]() mutable {
                if (!started && pageIsLive(vm, id)) {
                    pool.loadURL(files.url("/report"), id);
                    started = true;
                }
                return started && containsLabel(*window, text);
            };
        };
        return Script::Steps{
            {"with a file in the folder's way, the toast names the folder in German",
             downloadShows("Der Download-Ordner " + downloads.string() +
                           " konnte nicht angelegt werden, daher wurde der Download nicht gespeichert.")},
            {"the way is cleared",
             [&inTheWay] {
                 // With the file gone neither level of the path exists, so the application has to
                 // make the parent as well as Downloads itself.
                 std::filesystem::remove(inTheWay);
                 return true;
             }},
            {"the next download makes the folder and saves into it",
             downloadShows("report.txt in Downloads gespeichert")},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    std::ifstream saved(downloads / "report.txt");
    // If the file could not be opened, the string read is empty and the comparison fails, so no
    // separate check for opening is needed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "payload");
    struct stat made {};
    // Asserted, not just expected: without a successful stat the mode below would say nothing
    // about the folder.
    ASSERT_EQ(::stat(downloads.c_str(), &made), 0);
    // The mask drops the file type bits and keeps the permissions. A folder made with default
    // rights under the common umask 022 would show 0755 here and fail; 0700 leaves access to the
    // owner alone.
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "the folder made is private to the user";
}

namespace {

// A file manager on the test's bus that notes the files it is asked to show.
class MockFileManager {
public:
    // Runs python-dbusmock as a program of its own and gives it the name, the object path and the
    // interface, which here equals the name. ShowItems is added only if the program started; its
    // "ass" means an array of strings, the URIs, followed by one more string. A constructor
    // returns nothing, so the outcome is kept for `ok()`.
    explicit MockFileManager(PrivateSessionBus& bus) : bus_(bus) {
        ok_ = bus.startProgram({"/usr/bin/python3", "-m", "dbusmock", name, path, name}, name) != nullptr &&
              call("AddMethod", g_variant_new("(sssss)", "", "ShowItems", "ass", "", ""), nullptr);
    }
    bool ok() const { return ok_; }
    // The files asked for, as URIs, in order.
    std::vector<std::string> shown() {
        // Asks the mock for its record of ShowItems calls and unpacks it. An empty list stands for
        // no calls, and also for a question to the mock that failed.
        std::vector<std::string> uris;
        GVariant* reply = nullptr;
        if (!call("GetMethodCalls", g_variant_new("(s)", "ShowItems"), &reply)) return uris;
        GVariantIter* calls = nullptr;
        // The reply is a tuple around an array of pairs, each a time and the arguments of one
        // call. Reading the array this way allocates an iterator, which is freed at the end.
        g_variant_get(reply, "(a(tav))", &calls);
        guint64 time = 0;
        GVariantIter* arguments = nullptr;
        // Every round hands out a new iterator over that call's arguments, so it has to be freed
        // before the next round.
        while (g_variant_iter_next(calls, "(tav)", &time, &arguments)) {
            GVariant* items = nullptr;
            // Takes the first argument out of its variant: the array of URIs. The second string of
            // the call is left unread.
            if (g_variant_iter_next(arguments, "v", &items)) {
                for (gsize i = 0; i < g_variant_n_children(items); ++i) {
                    GVariant* uri = g_variant_get_child_value(items, i);
                    // The text belongs to `uri`, so it is copied into the vector before that
                    // reference is given up.
                    uris.emplace_back(g_variant_get_string(uri, nullptr));
                    g_variant_unref(uri);
                }
                g_variant_unref(items);
            }
            g_variant_iter_free(arguments);
        }
        g_variant_iter_free(calls);
        g_variant_unref(reply);
        return uris;
    }

private:
    static constexpr const char* name = "org.freedesktop.FileManager1";
    static constexpr const char* path = "/org/freedesktop/FileManager1";

    // Sends one method call to the mock's control interface and waits up to 5000 ms for the
    // answer. The floating `parameters` are taken over by the call, so callers do not release
    // them. On success `*reply`, if asked for, passes to the caller, who must unref it; on failure
    // it is left as it was.
    bool call(const char* method, GVariant* parameters, GVariant** reply) {
        GVariant* answer =
            g_dbus_connection_call_sync(bus_.connection(), name, path, "org.freedesktop.DBus.Mock", method, parameters,
                                        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!answer) return false;
        if (reply)
            *reply = answer;
        else
            g_variant_unref(answer);
        return true;
    }

    // Not owned: the bus has to outlive this object, so a test declares it first.
    PrivateSessionBus& bus_;
    bool ok_ = false;
};

// Whether a label drawn under `root` holds `part`.
bool drawsTextWith(Gtk::Widget& root, const std::string& part) {
    // Only drawable labels count, so a hidden label that still holds the text does not. `part` may
    // stand anywhere: "report" is found in "Saved report.txt to Downloads".
    return findWidget<Gtk::Label>(root, [&part](Gtk::Label& label) {
               return label.is_drawable() && label.get_text().raw().find(part) != std::string::npos;
           }) != nullptr;
}

// Whether the lock screen is up.
std::function<bool()> lockShown(KavoWorkspaceViewModel& vm, KavoMainView& main) {
    // Asks both the state and the view, since the state may say locked before the screen is
    // mapped. The view model and the main view are held by reference and must outlive the returned
    // function.
    return [&vm, &main] {
        return vm.presentation().isPrivacyLocked().get() && main.privacyLockScreen() &&
               main.privacyLockScreen()->get_mapped();
    };
}

// The step that locks, done once the lock screen is up.
std::pair<std::string, Script::Step> ownerLocks(KavoWorkspaceViewModel& vm, std::function<bool()> locked) {
    // There is no started flag here: the lock is asked for at every poll until `locked` holds.
    return {"the owner locks", [&vm, locked = std::move(locked)] {
                vm.windowPanels().actions.lockPrivacy();
                return locked();
            }};
}

// A step that has the page load `url` once, then waits for `done`.
Script::Step pageLoads(KavoWebViewPool& pool, const VornUUID& id, std::string url, std::function<bool()> done) {
    // `std::exchange` hands back the old flag while setting it, so just the first poll loads the
    // address. `done` is asked in that same poll, so it should test for something the load brings
    // about, not for a state that may already hold before it.
    return [&pool, id, url = std::move(url), done = std::move(done), started = false]() mutable {
        if (!std::exchange(started, true)) pool.loadURL(url, id);
        return done();
    };
}

// A step that tries `password` once, then waits for `done`.
Script::Step unlocking(KavoWorkspaceViewModel& vm, const char* password, std::function<bool()> done) {
    // The password is kept as a bare pointer until the first poll, so it must live that long; the
    // callers here pass string literals.
    return [&vm, password, done = std::move(done), started = false]() mutable {
        if (!std::exchange(started, true))
            vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword(password));
        return done();
    };
}

}  // namespace

// Under the lock a page's download shows nothing of itself over the lock screen, neither while it runs nor at its
// end, and the lock's own answer to a wrong password stays in front; once unlocked, the toast names the file and
// its Show in Folder shows it in the file manager, which nothing asked before.
TEST(VornKavoApplication, APagesDownloadUnderTheLockNamesNoFileThereAndItsRevealWaitsForTheUnlock) {
    // Declared first so that it outlives the mock that refers to it, as well as the whole run of
    // the application.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    MockFileManager fileManager(bus);
    ASSERT_TRUE(fileManager.ok());
    OwnedMailbox mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    // The plain name can be expected because the fixture's folder starts empty, so no number is
    // added to it.
    const auto saved = mailbox.options.downloadsDirectory / "report.txt";

    const auto run = runScripted(mailbox.options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // A cast to a reference throws if the window's child is of another type, so a changed
        // layout stops the test here and gives no null to trip over later.
        auto& main = dynamic_cast<KavoMainView&>(*window->get_child());
        const auto locked = lockShown(vm, main);
        // Nothing of the download is drawn: neither its file's name nor a way to show it.
        const auto nothingOfTheDownload = [window, locked] {
            // The lock itself is part of the condition, so the step cannot pass merely because the
            // lock has gone. The stem "report" catches the name in any message, with or without
            // its ending.
            return locked() && !drawsTextWith(*window, "report") && !buttonNamed(*window, "Show in Folder");
        };
        const auto attempt = [&vm](const char* password, std::function<bool()> done) {
            return unlocking(vm, password, std::move(done));
        };
        return Script::Steps{
            {"the page is live", [&vm, id = mail.id] { return pageIsLive(vm, id); }},
            ownerLocks(vm, locked),
            {"the page downloads a file, held midway",
             pageLoads(pool, mail.id, files.url("/held"),
                       [&files, &pool] { return files.heldCount() == 1 && pool.activeDownloadCount() == 1; })},
            {"its progress is drawn", afterFrames(*window, 3)},
            {"nothing of it shows over the lock while it runs", nothingOfTheDownload},
            {"the rest comes and the file is saved",
             [&files, &pool, &saved, finished = false]() mutable {
                 // The held response is finished once, then the step waits for two things: a count
                 // of 0 alone would also fit a failed download, so the file must exist as well.
                 if (!std::exchange(finished, true)) files.finishHeld();
                 return pool.activeDownloadCount() == 0 && std::filesystem::exists(saved);
             }},
            {"a wrong password is tried", attempt("wrong",
                                                  [&main] {
                                                      // The problem label is null until there is something
                                                      // to tell, so the step waits for it. The lock screen
                                                      // needs no check of its own, as the locking step was
                                                      // done only once it was there.
                                                      const auto* problem = main.privacyLockScreen()->shownProblem();
                                                      return problem && problem->get_text().raw() == "Wrong password";
                                                  })},
            {"its end is drawn", afterFrames(*window, 3)},
            screenshotStep(*window, "vornkavo-privacy-lock-download-ended.png"),
            {"nothing of it shows over the lock at its end, and the lock's answer is in front",
             [&main, window, nothingOfTheDownload] {
                 // Expected on the spot and not returned as the step's result: polling until it
                 // held would let a toast pass that showed for a moment and then went.
                 EXPECT_TRUE(nothingOfTheDownload());
                 auto* problem = main.privacyLockScreen()->shownProblem();
                 graphene_point_t middle;
                 // The middle is first taken in the label's own coordinates, then carried over to
                 // the window's, which `pick` needs. A label of 200 by 20 gives (100, 10) plus its
                 // place in the window.
                 const auto local = GRAPHENE_POINT_INIT(problem->get_width() / 2.0f, problem->get_height() / 2.0f);
                 EXPECT_TRUE(gtk_widget_compute_point(GTK_WIDGET(problem->gobj()), GTK_WIDGET(window->gobj()), &local,
                                                      &middle));
                 // Finds the topmost widget at that point. The flags include insensitive widgets
                 // and those that take no pointer input, so even a toast that lets clicks through
                 // would be noticed in front.
                 auto* top =
                     window->pick(middle.x, middle.y, Gtk::PickFlags::INSENSITIVE | Gtk::PickFlags::NON_TARGETABLE);
                 // Either the label itself or another widget inside the lock screen may be on top;
                 // anything laid over the lock screen is not a descendant of it and fails.
                 EXPECT_TRUE(top && (top == problem || top->is_ancestor(*main.privacyLockScreen())));
                 return true;
             }},
            {"no file manager was asked under the lock", [&fileManager] { return fileManager.shown().empty(); }},
            {"the owner unlocks and the toast names the file, with its Show in Folder",
             attempt("right horse",
                     [&vm, window] {
                         // The unlock, the text and the button are checked in one poll, so they
                         // must all hold at the same time.
                         return !vm.presentation().isPrivacyLocked().get() &&
                                containsLabel(*window, "Saved report.txt to Downloads") &&
                                buttonNamed(*window, "Show in Folder");
                     })},
            {"Show in Folder shows the file in the file manager",
             [&fileManager, &saved, window, clicked = false]() mutable {
                 // The button can be used without a null check because the step before ended only
                 // when it was there. It is clicked once, as a second click would add a second
                 // request to the record.
                 if (!std::exchange(clicked, true)) click(*buttonNamed(*window, "Show in Folder"));
                 // The whole record is compared, so exactly one request with this one URI must
                 // have come. The path is joined on unescaped, which fits as long as it holds no
                 // character that a URI has to escape.
                 return fileManager.shown() == std::vector<std::string>{"file://" + saved.string()};
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// Under the lock one download fails and a later one is saved; the later does not take the failure's place: after
// the unlock the toast tells of the failure, then of the saved file, in the order they ended.
TEST(VornKavoApplication, AFailedAndASavedDownloadUnderTheLockAreBothToldAfterTheUnlock) {
    OwnedMailbox mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    const auto downloads = mailbox.options.downloadsDirectory;

    const auto run = runScripted(mailbox.options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto locked = lockShown(vm, dynamic_cast<KavoMainView&>(*window->get_child()));
        const auto toastSays = [window](std::string start) {
            // Only the start is compared, because the rest may differ: "Saved report" fits both
            // "report.txt" and "report (2).txt". The toast must be drawable as well, so text left
            // in a hidden label does not count.
            return [window, start = std::move(start)] {
                auto* toast = findWidget<Gtk::Label>(*window, "kavo-toast-message");
                return toast && toast->is_drawable() && toast->get_text().raw().starts_with(start);
            };
        };
        return Script::Steps{
            {"the page is live", [&vm, id = mail.id] { return pageIsLive(vm, id); }},
            ownerLocks(vm, locked),
            {"a download of a known size is held at half",
             pageLoads(pool, mail.id, files.url("/held-sized"),
                       [&files, &pool] { return files.heldCount() == 1 && pool.activeDownloadCount() == 1; })},
            {"its connection breaks and it fails",
             [&files, &pool] {
                 // Repeated at each poll until the pool counts no active download, which means the
                 // failure has reached the application and not just the server.
                 files.breakHeld();
                 return pool.activeDownloadCount() == 0;
             }},
            {"the next download is saved",
             pageLoads(pool, mail.id, files.url("/report"),
                       [&pool, &downloads] {
                           // The whole "payload", not what the failed one left.
                           const auto saved = [](const auto& entry) {
                               // Seven bytes is the length of "payload". The file's name is left
                               // open, since the failed download may have had a say in it.
                               return entry.is_regular_file() && entry.file_size() == 7;
                           };
                           // The count may still be 0 from the failure before, when the new
                           // download has not begun, so it is the file check that makes the step
                           // wait. The folder is listed anew at each poll.
                           return pool.activeDownloadCount() == 0 &&
                                  std::ranges::any_of(std::filesystem::directory_iterator(downloads), saved);
                       })},
            {"their ends are drawn", afterFrames(*window, 3)},
            {"neither shows over the lock", [window, locked] { return locked() && !drawsTextWith(*window, "report"); }},
            {"the owner unlocks and the toast tells of the failure",
             unlocking(vm, "right horse", toastSays("Could not download report"))},
            screenshotStep(*window, "vornkavo-unlocked-download-failed.png"),
            {"then of the saved file", toastSays("Saved report")},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// Starts two held downloads and asks to quit twice. The first answer must leave the application
// and both downloads running; the second must hide the window, end the application without the
// script's help and leave the folder empty. The counts are read from the pool and the server, so a
// download that is merely shown but no longer running would not pass.
TEST(VornKavoApplication, QuittingWithDownloadsInProgressAsksAndKeepsThemOrQuitsAsAnswered) {
    MailboxWithDownloads mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    const auto& options = mailbox.options;

    // Empty until Quit Anyway has been clicked, so the comparison with false at the end also fails
    // if that step was never reached.
    std::optional<bool> shownWhileStopping;
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        // The steps outlive this function, so they hold this by value.
        auto downloads = [&pool] { return pool.activeDownloadCount(); };
        auto answer = [](std::string title) {
            // Waits until the dialog and its button are mapped, then clicks once. The result is
            // the flag and not the dialog's presence, because the click may take the dialog down.
            return [title, clicked = false]() mutable {
                auto* dialog = shownDialog();
                auto* button = dialog ? buttonNamed(*dialog, title) : nullptr;
                if (!clicked && button && button->get_mapped()) {
                    click(*button);
                    clicked = true;
                }
                return clicked;
            };
        };
        // Used in two steps, each of which gets a copy with `started` still false, so quitting is
        // asked for once per step. The original closure is never run itself.
        auto quittingAsks = [&delegate, started = false]() mutable {
            if (!started) delegate.requestTermination();
            started = true;
            auto* dialog = shownDialog();
            return dialog && std::string(adw_message_dialog_get_body(ADW_MESSAGE_DIALOG(dialog->gobj()))) ==
                                 "2 file downloads are still in progress. Quitting now will cancel them.";
        };
        return Script::Steps{
            {"the page is live", [&vm, id = mail.id] { return pageIsLive(vm, id); }},
            {"two downloads are in progress",
             [&pool, &files, &mail, downloads, started = std::size_t{0}]() mutable {
                 // One after the other, so that each starts as a download of its own.
                 if (started == downloads() && started < 2) {
                     // A load is made only when every earlier one has become a download: at 0
                     // started and 0 counted the first goes out, then 1 against 0 waits, 1 against
                     // 1 sends the second, and at 2 no more follow.
                     pool.loadURL(files.url("/held"), mail.id);
                     ++started;
                 }
                 return downloads() == 2 && files.heldCount() == 2;
             }},
            {"the strip counts both, in English's plural",
             [&delegate] {
                 auto* strip = findWidget<KavoDownloadsStrip>(*delegate.windowController()->window());
                 return strip && strip->get_mapped() && strip->title().get_text().raw() == "2 files downloading";
             }},
            {"quitting asks, counting both", quittingAsks},
            {"Keep Downloading is clicked", answer("Keep Downloading")},
            {"the application and the downloads run on",
             [&files, downloads] { return !shownDialog() && downloads() == 2 && files.endedCount() == 0; }},
            {"quitting asks again", quittingAsks},
            {"Quit Anyway is clicked",
             [&delegate, &shownWhileStopping, quitAnyway = answer("Quit Anyway")]() mutable {
                 // The inner step keeps its own flag between polls. Once it reports the click, the
                 // window's visibility is read in that same poll, before control returns to the
                 // main loop.
                 if (!quitAnyway()) return false;
                 // The engine's confirmation that the downloads stopped comes later, on the main loop.
                 shownWhileStopping = delegate.windowController()->window()->get_visible();
                 return true;
             }},
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // The last step never holds, so the run has to end by the application's own quit; this tells
    // that end from one brought about by the script.
    EXPECT_FALSE(run.endedByScript) << "Quit Anyway ends the application";
    EXPECT_EQ(shownWhileStopping, false) << "the window leaves the screen while the quit waits for the downloads";
    // The cancelled downloads leave no partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(options.downloadsDirectory));
}

// Puts the question up by a direct request, then asks to quit again from the tray while it is
// open. The first dialog must be destroyed and a single new one stand in its place. Nobody answers
// that one: the session's end has to close it and let the application quit, although a download is
// still held.
TEST(VornKavoApplication, QuittingFromTheTrayWhileTheDownloadQuestionIsUpAsksOnceAndTheSessionsEndTakesItDown) {
    TrayDesktop desktop;
    MailboxWithDownloads mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    const auto& options = mailbox.options;

    // Lives outside the run because the dialog's weak reference writes to it through a pointer, at
    // whatever moment the dialog goes.
    bool firstQuestionGone = false;
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto asked = [] {
            // The count must be exactly 1, so a second question stacked on the first fails even if
            // its heading is right.
            auto* dialog = shownDialog();
            return dialog && questionDialogCount() == 1 &&
                   std::string(adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(dialog->gobj()))) ==
                       "Download in Progress";
        };
        return Script::Steps{
            trayShown(delegate),
            {"a download is in progress",
             [&vm, &pool, &files, id = mail.id, started = false]() mutable {
                 if (!started && pageIsLive(vm, id)) {
                     pool.loadURL(files.url("/held"), id);
                     started = true;
                 }
                 return pool.activeDownloadCount() == 1 && files.heldCount() == 1;
             }},
            {"quitting asks",
             [&delegate, &firstQuestionGone, asked] {
                 // Asked for at each poll until the question is up; even so there must be just one
                 // dialog.
                 delegate.requestTermination();
                 if (!asked()) return false;
                 // Registered once the dialog exists, and just once, since the step ends right
                 // after. The lambda captures nothing because GObject takes a plain function
                 // pointer, so the flag travels as the data argument. Comparing dialog addresses
                 // would be weaker, as a new dialog could reuse the old one's memory.
                 g_object_weak_ref(
                     G_OBJECT(shownDialog()->gobj()), [](gpointer gone, GObject*) { *static_cast<bool*>(gone) = true; },
                     &firstQuestionGone);
                 return true;
             }},
            quitFromTray(desktop, delegate),
            {"the tray's quit puts the question anew in place of the first",
             [&firstQuestionGone, asked] { return firstQuestionGone && asked(); }},
            sessionEnds(),
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript);
    // Left behind, the question would answer into the delegate, which is gone.
    EXPECT_EQ(questionDialogCount(), 0u);
}
