#pragma once

// What the journeys through the running application share: a store of their own with loopback pages,
// the pointer of the test display, and ways to find what the window shows.

#include <gtest/gtest.h>

#include <webkit/webkit.h>

#include <algorithm>

#include <gtkmm/entry.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/switch.h>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app/Views/KavoWelcomeQuickAddView.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/LoopbackServiceTemplates.hpp"
#include "ui/ScreenCapture.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
// Failures show the record as the store writes it.
inline void PrintTo(const KavoServiceInstance& service, std::ostream* out) { *out << service.toJSON().dump(); }
}  // namespace vorn

namespace vorn::test {

using Find = TestPointer::Find;

// A page of one colour under its title, so the screen tells when it shows it.
inline std::string page(const std::string& title, std::uint32_t colour, const std::string& more = "") {
    char background[8];
    std::snprintf(background, sizeof background, "#%06x", colour);
    return "<html><head><title>" + title + "</title></head><body style='background:" + background +
           ";font:24px sans-serif'><h1>" + title + "</h1>" + more + "</body></html>";
}

inline KavoMainView& mainView(VornKavoAppDelegate& delegate) {
    return dynamic_cast<KavoMainView&>(*delegate.windowController()->window()->get_child());
}

// The names of the services in the rail, top to bottom.
inline std::vector<std::string> railNames(KavoMainView& root) {
    std::vector<std::string> names;
    for (auto* row : root.rail().rows()) {
        const auto& look = dynamic_cast<KavoSidebarRailRow&>(*row).look();
        names.push_back(look ? look->service.name : "");
    }
    return names;
}

inline KavoSidebarRailRow* railRow(KavoMainView& root, const std::string& name) {
    for (auto* row : root.rail().rows()) {
        auto& railRow = dynamic_cast<KavoSidebarRailRow&>(*row);
        if (railRow.look() && railRow.look()->service.name == name) return &railRow;
    }
    return nullptr;
}

// Whether the service's page is loaded and settled on `title`.
inline bool pageSettled(KavoWorkspaceViewModel& vm, const VornUUID& serviceID, const std::string& title) {
    const auto& states = vm.serviceListing().runtime.runtimeStates.get();
    const auto state = states.find(serviceID);
    return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
           !state->second.isLoading && state->second.pageTitle == title;
}

// The services as the store keeps them: times in whole seconds.
inline std::vector<KavoServiceInstance> asStored(std::vector<KavoServiceInstance> services) {
    for (auto& service : services) service.createdAt = *IsoDate::parse(IsoDate::format(service.createdAt));
    return services;
}

// An item of the open menu of `owner` (null while there is none) by its title.
inline Gtk::Widget* menuItem(Gtk::Widget* owner, const std::string& title) {
    if (!owner) return nullptr;
    return findWidget<Gtk::Widget>(*owner, [&](Gtk::Widget& widget) {
        if (std::string(G_OBJECT_TYPE_NAME(widget.gobj())) != "GtkModelButton" || !widget.is_drawable()) return false;
        gchar* text = nullptr;
        g_object_get(widget.gobj(), "text", &text, nullptr);
        const bool same = text && title == text;
        g_free(text);
        return same;
    });
}

// The web view the window shows, if one is on the screen.
inline Gtk::Widget* shownWebView(Gtk::Widget& root) {
    return findWidget<Gtk::Widget>(
        root, [](Gtk::Widget& widget) { return WEBKIT_IS_WEB_VIEW(widget.gobj()) && widget.is_drawable(); });
}

// A step that is done once the screen shows the page of colour `rgb` in the window: the engine
// draws a loaded page a little later.
inline std::pair<std::string, Script::Step> pageOnScreen(Gtk::Widget& root, std::uint32_t rgb) {
    return {"the page is on the screen", [&root, rgb] {
                auto* view = shownWebView(root);
                return view && screenShowsColourAt(*view, rgb);
            }};
}

// A step that writes what the screen shows of the window `find` names, once it is there.
inline std::pair<std::string, Script::Step> screenCapture(std::function<Gtk::Window*()> find,
                                                          const std::string& fileName) {
    return {"screen capture " + fileName, [find, file = artefactsDirectory() / fileName] {
                auto* window = find();
                return window && tryWriteScreenCapture(*window, file);
            }};
}

// Each journey starts the application on a store of its own, with pages served on loopback, the templates' too.
class VornKavoApplicationJourney : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    }

    TestPointer pointer;
    TemporaryDirectory temp;
    FixtureServer server;
    LoopbackServiceTemplates templates{server};
    const std::filesystem::path storeDirectory = temp.path() / "store";
};

}  // namespace vorn::test
