#include <gtest/gtest.h>

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The first shown label of `root` that is pushed past the edge of `window`; empty when every text fits. What
// scrolls sideways (a row of filter chips) may run past the edge on purpose.
std::string labelPastTheEdge(Gtk::Widget& root, Gtk::Widget& window) {
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(&root)) {
        Gtk::PolicyType horizontal{}, vertical{};
        scroller->get_policy(horizontal, vertical);
        if (horizontal != Gtk::PolicyType::NEVER) return "";
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped() && !label->get_text().empty()) {
        graphene_rect_t bounds;
        if (gtk_widget_compute_bounds(root.gobj(), window.gobj(), &bounds) &&
            (bounds.origin.x < -1 || bounds.origin.x + bounds.size.width > window.get_width() + 1))
            return label->get_text();
    }
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto cut = labelPastTheEdge(*child, window); !cut.empty()) return cut;
    return "";
}

// A step that fails the test with the text of a label pushed past the window's edge.
std::pair<std::string, Script::Step> everyLabelInside(const std::string& what, std::function<Gtk::Window*()> window) {
    return {"every label of the " + what + " lies inside it", [window = std::move(window), what] {
                Gtk::Window& shown = *window();
                const auto cut = labelPastTheEdge(shown, shown);
                EXPECT_EQ(cut, "") << "in the " << what;
                return true;
            }};
}

// Writes the picture of `window()` once a frame of it can be drawn.
std::pair<std::string, Script::Step> picture(std::function<Gtk::Window*()> window, const std::string& fileName) {
    return {"picture " + fileName, [window = std::move(window), file = artefactsDirectory() / fileName] {
                GdkTexture* texture = renderWidget(*window());
                if (!texture) return false;
                std::filesystem::create_directories(file.parent_path());
                EXPECT_TRUE(gdk_texture_save_to_png(texture, file.c_str()));
                g_object_unref(texture);
                return true;
            }};
}

// Done once `window()` exists and has drawn a few frames.
Script::Step painted(std::function<Gtk::Window*()> window) {
    return [window = std::move(window), frames = std::function<bool()>()]() mutable {
        Gtk::Window* shown = window();
        if (!shown || !shown->get_mapped()) return false;
        if (!frames) frames = afterFrames(*shown, 10);
        return frames();
    };
}

class VornKavoApplicationLanguages : public ::testing::TestWithParam<const char*> {};

// The main window, the catalog sheet and the quick switcher in the language the user defaults name, as pictures
// for a person to judge: long German words, Japanese, Arabic from right to left, Hindi's joined letters.
TEST_P(VornKavoApplicationLanguages, ShowsTheWindowTheCatalogAndTheQuickSwitcherInTheChosenLanguage) {
    const std::string code = GetParam();
    const auto language = *VornLanguage::fromRawValue(code);
    TemporaryDirectory temp;
    ScopedEnvironment config("XDG_CONFIG_HOME", (temp.path() / "config").string());
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, code));
    FixtureServer server;
    server.addPage("/inbox",
                   "<html><head><title>(3) Inbox</title></head><body style='background:#f4f7fb'></body></html>");
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {fixtureService("Mail", server.url("/inbox"), 0),
                                fixtureService("Team Chat", "http://127.0.0.1:9/chat", 1)});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) -> Script::Steps {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = dynamic_cast<KavoMainView&>(*window->get_child());
        const auto mainWindow = [window] { return window; };
        const auto catalog = [&root] { return root.catalogSheet(); };
        return {
            {"the window shows the rail in " + code,
             [&, window] {
                 return vm.language().get() == language && window->get_width() > 0 && root.rail().rows().size() == 2;
             }},
            {"the window has painted", painted(mainWindow)},
            everyLabelInside("window", mainWindow),
            picture(mainWindow, "language-" + code + "-window.png"),
            {"the catalog sheet opens", [&vm] { return vm.showCatalog(), true; }},
            {"the catalog sheet has painted", painted(catalog)},
            everyLabelInside("catalog sheet", catalog),
            picture(catalog, "language-" + code + "-catalog.png"),
            {"the catalog sheet closes", [&vm] { return vm.dismissCatalog(), true; }},
            {"the quick switcher opens once the sheet has gone",
             [&vm, catalog] {
                 if (catalog()) return false;
                 if (!vm.showQuickSwitcher().get()) vm.toggleQuickSwitcher();
                 return vm.showQuickSwitcher().get();
             }},
            {"the quick switcher has painted", painted(mainWindow)},
            everyLabelInside("quick switcher", mainWindow),
            picture(mainWindow, "language-" + code + "-quick-switcher.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

INSTANTIATE_TEST_SUITE_P(InFourScripts, VornKavoApplicationLanguages, ::testing::Values("de", "ja", "ar", "hi"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
