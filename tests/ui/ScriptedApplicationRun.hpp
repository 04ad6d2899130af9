#pragma once

// The whole application on a temporary store, driven by a script of steps under the test's display
// and session bus: what every application-level test starts from.

#include <gio/gio.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/App/VornKavoMain.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "support/tray/StatusNotifierHost.hpp"

namespace vorn {
class VornKavoAppDelegate;
}

namespace vorn::test {

// An application of its own per test process, on the given store.
VornKavoMain::Options optionsOn(const std::filesystem::path& storeDirectory);

KavoServiceInstance fixtureService(const std::string& name, const std::string& url, std::int64_t order);

// A store holding the services and `settings`, with the Control API off.
void writeStore(const std::filesystem::path& storeDirectory, const std::vector<KavoServiceInstance>& services,
                KavoSettings settings = {});

// A store with one service whose page never loads, so that it stays awake, and `settings`.
void writeOneServiceStore(const std::filesystem::path& storeDirectory, KavoSettings settings);

// The widget under `root` that is a `Type` and has the style class `cssClass` (any when empty).
template <typename Type>
Type* findWidget(Gtk::Widget& root, const std::string& cssClass = "") {
    if (auto* found = dynamic_cast<Type*>(&root); found && (cssClass.empty() || root.has_css_class(cssClass)))
        return found;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = findWidget<Type>(*child, cssClass)) return found;
    return nullptr;
}

// The shown question dialog, if there is one.
Gtk::Window* shownDialog();

// How many question dialogs exist, shown or not.
std::size_t questionDialogCount();

// Activates the item titled `title` of the window's main menu; false while the menu or the item is missing.
bool chooseFromMainMenu(Gtk::Window& window, const std::string& title);

// Takes `process` over and sets `exited` with its exit status once it has ended (-1 when it did not exit by
// itself).
void noteExitStatus(GSubprocess* process, std::shared_ptr<std::optional<int>> exited);

// Starts the application a second time, as from the launcher or to open `link`; `exited` is set
// with its status.
void launchAgain(const std::string& applicationID, std::shared_ptr<std::optional<int>> exited,
                 const char* link = nullptr);

// Drives a running application through `steps`, one after the other, each polled every 50 ms
// until it reports done; gives up after 90 s per step, as long as a page load or a second start of
// the program can take while the machine is busy (a step ends as soon as it is done). A step that
// throws fails the run as one that gives up does.
class Script {
public:
    using Step = std::function<bool()>;
    using Steps = std::vector<std::pair<std::string, Step>>;
    Script(Steps steps, std::function<void()> finish);
    // An application that quits in the middle leaves steps pending: they must not outlive the script.
    ~Script();

    void start();
    const std::string& failedStep() const { return failed_; }

private:
    bool tick();
    void fail(const std::string& step, const std::string& why);

    Steps steps_;
    std::function<void()> finish_;
    std::size_t index_ = 0;
    std::int64_t startedAt_ = 0;
    std::string failed_;
    sigc::connection timer_;
};

// A step that writes the window's screenshot and is done at once.
std::pair<std::string, Script::Step> screenshotStep(Gtk::Window& window, const std::string& fileName);

// Logos look for favicons in the background; ending the process under a search is not tested here.
std::pair<std::string, Script::Step> faviconSearchesEnded();

// A step that waits until the application's tray item is shown by a host.
std::pair<std::string, Script::Step> trayShown(VornKavoAppDelegate& delegate);

// A desktop whose tray shows items: a watcher and a host on the test's own session bus, made before
// the application connects to it.
struct TrayDesktop {
    TrayDesktop();
    StatusNotifierHost host;
};

// A step that chooses Quit in the tray item's menu, as the desktop's tray host does on a click.
std::pair<std::string, Script::Step> quitFromTray(TrayDesktop& desktop, VornKavoAppDelegate& delegate);

// A step that ends the application as the end of the desktop session does, without asking it.
std::pair<std::string, Script::Step> sessionEnds();

struct ScriptedRun {
    std::string failedStep;      // empty when every step was done
    bool endedByScript = false;  // false when the application quit by itself
};

// Runs the application through the steps `makeSteps` gives once it has launched, then ends it
// (unless it quit by itself first).
ScriptedRun runScripted(VornKavoMain::Options options,
                        const std::function<Script::Steps(VornKavoAppDelegate&)>& makeSteps);

}  // namespace vorn::test
