// Downloads in the running application: the sign of a download in flight and of its end, a missing
// Downloads folder, and quitting while downloads are in progress.

#include <gtest/gtest.h>

#include <adwaita.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoDownloadsStrip.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/AttachmentServer.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A store with one service on a local inbox page, and a server whose files stay in download until
// the test ends.
struct MailboxWithDownloads {
    MailboxWithDownloads() {
        server.addPage("/inbox", "<html><head><title>Fixture Inbox</title></head><body>inbox</body></html>");
        writeStore(temp.path() / "store", {mail});
        options.downloadsDirectory = temp.path() / "Downloads";
        std::filesystem::create_directories(options.downloadsDirectory);
    }

    TemporaryDirectory temp;
    FixtureServer server;
    AttachmentServer files;
    KavoServiceInstance mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    VornKavoMain::Options options = optionsOn(temp.path() / "store");
};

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
        auto downloading = [&vm, &pool, &files, id = mail.id](std::string path) {
            return [&vm, &pool, &files, id, path = std::move(path), started = false]() mutable {
                if (!started && pageIsLive(vm, id)) {
                    pool.loadURL(files.url(path), id);
                    started = true;
                }
                return started && files.heldCount() == 1;
            };
        };
        auto shows = [strip](std::string title, std::string amount) {
            return [strip, title = std::move(title), amount = std::move(amount)] {
                return strip && strip->get_mapped() && strip->title().get_text().raw() == title &&
                       strip->amount().get_text().raw() == amount;
            };
        };
        auto toastSays = [strip, window](std::function<bool(const std::string&)> text) {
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
                 files.finishHeld();
                 return true;
             }},
            {"the sign goes and the toast says where the file went",
             toastSays([](const std::string& text) { return text == "Saved report.txt to Downloads"; })},
            {"the toast can show the file", [window] { return buttonNamed(*window, "Reveal") != nullptr; }},
            {"a download of a known size is held at half", downloading("/held-sized")},
            {"the sign shows half", shows("Downloading report (2).txt", "50%")},
            {"the bar shows half",
             [strip, window, picture = artefactsDirectory() / "download-in-progress.png"] {
                 return strip->bar().get_fraction() == 0.5 && tryWriteScreenshot(*window, picture);
             }},
            {"its connection breaks",
             [&files] {
                 files.breakHeld();
                 return true;
             }},
            {"the sign goes and the toast says why in the interface's words, not the engine's",
             toastSays([](const std::string& text) {
                 return text == "Could not download report (2).txt: the network connection failed.";
             })},
            {"in German the toast says it in German",
             [&vm, window, chosen = false]() mutable {
                 if (!chosen) vm.settingsCommands().setLanguage(VornLanguage::de);
                 chosen = true;
                 auto* toast = findWidget<Gtk::Label>(*window, "kavo-toast-message");
                 return toast && toast->get_text().raw() ==
                                     "report (2).txt konnte nicht heruntergeladen werden: "
                                     "Die Netzwerkverbindung ist fehlgeschlagen.";
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_TRUE(std::filesystem::exists(mailbox.options.downloadsDirectory / "report.txt"));
    EXPECT_FALSE(std::filesystem::exists(mailbox.options.downloadsDirectory / "report (2).txt"));
}

// A new account on a small install has no Downloads folder. Where a file stands in its way, the download
// fails and the toast names the folder in the user's language; once the way is free, the next download
// makes the folder, private to the user, and saves into it.
TEST(VornKavoApplication, ADownloadMakesAMissingDownloadsFolderOrSaysWhyItCouldNot) {
    TemporaryDirectory home;
    ScopedEnvironment config("XDG_CONFIG_HOME", (home.path() / "config").string());
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, "de"));
    MailboxWithDownloads mailbox;
    const auto& mail = mailbox.mail;
    auto& files = mailbox.files;
    const auto inTheWay = home.path() / "home";
    std::ofstream(inTheWay) << "a file, not a folder";
    const auto downloads = inTheWay / "Downloads";
    auto options = mailbox.options;
    options.downloadsDirectory = downloads;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // Downloads the attachment once the page is live, then waits for the toast reading `text`.
        auto downloadShows = [&vm, &pool, &files, window, id = mail.id](std::string text) {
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
                 std::filesystem::remove(inTheWay);
                 return true;
             }},
            {"the next download makes the folder and saves into it",
             downloadShows("report.txt in Downloads gespeichert")},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    std::ifstream saved(downloads / "report.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "payload");
    struct stat made {};
    ASSERT_EQ(::stat(downloads.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "the folder made is private to the user";
}

TEST(VornKavoApplication, QuittingWithDownloadsInProgressAsksAndKeepsThemOrQuitsAsAnswered) {
    MailboxWithDownloads mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    const auto& options = mailbox.options;

    std::optional<bool> shownWhileStopping;
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        // The steps outlive this function, so they hold this by value.
        auto downloads = [&pool] { return pool.activeDownloadCount(); };
        auto answer = [](std::string title) {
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
                 if (!quitAnyway()) return false;
                 // The engine's confirmation that the downloads stopped comes later, on the main loop.
                 shownWhileStopping = delegate.windowController()->window()->get_visible();
                 return true;
             }},
            {"the application quits", [] { return false; }},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "Quit Anyway ends the application";
    EXPECT_EQ(shownWhileStopping, false) << "the window leaves the screen while the quit waits for the downloads";
    // The cancelled downloads leave no partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(options.downloadsDirectory));
}

TEST(VornKavoApplication, QuittingFromTheTrayWhileTheDownloadQuestionIsUpAsksOnceAndTheSessionsEndTakesItDown) {
    TrayDesktop desktop;
    MailboxWithDownloads mailbox;
    auto& files = mailbox.files;
    const auto& mail = mailbox.mail;
    const auto& options = mailbox.options;

    bool firstQuestionGone = false;
    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto asked = [] {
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
                 delegate.requestTermination();
                 if (!asked()) return false;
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
