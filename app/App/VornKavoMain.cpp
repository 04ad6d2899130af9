#include "app/App/VornKavoMain.hpp"

#include <giomm/simpleaction.h>
#include <glibmm/init.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/application.h>
#include <gtkmm/init.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/App/KavoDarkStyleStart.hpp"
#include "app/App/KavoMallocArenas.hpp"
#include "app/App/KavoMissingLibraryDialog.hpp"
#include "app/App/KavoRendererChoice.hpp"
#include "app/App/KavoSlotExceptionLogging.hpp"
#include "app/App/KavoStartupTimeline.hpp"
#include "app/App/KavoTerminationSignals.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/VornLazyLibraries.hpp"
#include "kit/UI/VornMessageDialogWordWraps.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

constexpr const char* programDisplayName = "VornKavo";

}  // namespace

int VornKavoMain::main(int argc, char** argv) {
    Options options;
    options.processEndsAfterRun = true;
    const int status = run(argc, argv, std::move(options));
    // By now the quit has written, removed, closed and joined everything it owns: the exit handlers
    // of the hundred libraries the engine brought would only give back memory, which the system
    // takes back at once without them.
    std::fflush(nullptr);
    std::_Exit(status);
}

int VornKavoMain::run(int argc, char** argv, Options options) {
#ifdef VORN_GLIBC_ALLOCATOR
    KavoMallocArenas::shareAmongThreads();
#endif
    // What the whole process shares is set first, while this is its only thread: glibc's setenv and
    // setlocale are not safe beside a thread that reads the environment or the locale. The locale comes
    // from the environment (glibmm's start takes it; GTK, which would take it again once the font, bus and
    // OpenGL threads run, is told not to), GTK's own texts and key names speak the interface language, and
    // the toolkit starts on the empty theme.
    Glib::init();
    if (!gtk_is_initialized()) gtk_disable_setlocale();
    ToolkitMessageLanguage::start(VornLanguage::current());
    KavoDarkStyleStart darkStyle;
    // The font map reads the font configuration on a thread of its own; started now, it reads while
    // the toolkit starts instead of when the first label is measured.
    pango_cairo_font_map_get_default();
    KavoStartupTimeline::mark("main");
    // Before the loop runs: whatever a callback throws is logged in the application's log, and the
    // loop goes on.
    ExceptionBarrier::setLogger(&VornAppLogger::shared("VornKavo"));
    KavoSlotExceptionLogging::install();
    // The name the program gives itself: the gateway's app header and the feedback form use it.
    // GLib takes it once per process.
    if (g_strcmp0(g_get_application_name(), programDisplayName) != 0) g_set_application_name(programDisplayName);
    // gtkmm's constructor of the application would set the locale once more after starting the toolkit,
    // beside its threads, to make C++'s equal to C's (which Glib::init did): the toolkit's object is made
    // and wrapped without it, and the toolkit started where the constructor would start it.
    Gtk::init_gtkmm_internals();
    auto application = Glib::wrap(gtk_application_new(options.applicationID.c_str(), G_APPLICATION_HANDLES_OPEN));
    gtk_init();
    // Every message dialog wraps between words, from the first on (the missing library's).
    const VornMessageDialogWordWraps dialogWords;
    KavoStartupTimeline::mark("toolkit");
    // A library bound at first use that cannot be found would end the program after its window showed:
    // the user is told now, before the application claims its name or builds anything.
    if (const auto missing = VornLazyLibraries::unfindable(); !missing.empty()) {
        darkStyle.start(gdk_display_get_default());
        KavoMissingLibraryDialog::show(KavoMissingLibraryDialog::missing(missing, VornLanguage::current()));
        return KavoMissingLibraryDialog::exitStatus;
    }
    KavoStartupTimeline::mark("libraries found");
    std::unique_ptr<VornKavoAppDelegate> delegate;
    std::unique_ptr<KavoTerminationSignals> terminationSignals;

    application->signal_startup().connect([&] {
        KavoStartupTimeline::mark("bus name");
        darkStyle.start(gdk_display_get_default());
        KavoStartupTimeline::mark("adwaita");
        KavoRendererChoice::applyBeforeFirstWindow(gdk_display_get_default());
        KavoStartupTimeline::mark("renderer");
        Gtk::Window::set_default_icon_name(kavoApplicationID);
        // A hidden window must not end the application; only the quit path releases this.
        application->hold();
        const auto store =
            options.storeDirectory.empty() ? KavoPersistenceStore::defaultBaseDirectory() : options.storeDirectory;
        delegate =
            std::make_unique<VornKavoAppDelegate>(application, store, options.downloadsDirectory, options.urlOpener);
        auto summon = Gio::SimpleAction::create("summon");
        summon->signal_activate().connect([&](const Glib::VariantBase&) { delegate->toggleMainWindowVisibility(); });
        application->add_action(summon);
        terminationSignals = std::make_unique<KavoTerminationSignals>([&] {
            if (delegate) delegate->terminateWithoutAsking();
        });
        delegate->applicationDidFinishLaunching();
        if (auto* window = delegate->windowController() ? delegate->windowController()->window() : nullptr)
            KavoStartupTimeline::reportAtFirstFrame(*window);
        if (options.afterLaunch) options.afterLaunch(*delegate);
    });
    application->signal_activate().connect([&] { delegate->applicationShouldHandleReopen(); });
    application->signal_open().connect([&](const std::vector<Glib::RefPtr<Gio::File>>& files, const Glib::ustring&) {
        std::vector<std::string> urls;
        for (const auto& file : files) urls.push_back(file->get_uri());
        delegate->openURLs(urls);
    });
    const int status = application->run(argc, argv);
    // Everything the window shows is saved by now; taking its thousands of widgets apart and its
    // surface down would only hold up the process's end, a moment after which the display server
    // removes the window anyway.
    if (options.processEndsAfterRun && delegate && delegate->windowController())
        delegate->windowController()->leaveWindowToProcessEnd();
    // The delegate goes before the application, which still holds the window, the menus and the
    // actions that the delegate's parts hand it.
    delegate.reset();
    // Held until here: a signal while the delegate writes its last files must not end the process.
    terminationSignals.reset();
    return status;
}

}  // namespace vorn
