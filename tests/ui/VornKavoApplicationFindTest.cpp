// Finding text on a live page of the running application.

#include <gtest/gtest.h>

#include <webkit/webkit.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoFindBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/KeyPressSteps.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Words set alike at known places of a page that draws no background of its own: the window's dark ground
// shows through it, as under many services' dark pages. The search finds the first "needle", then marks the
// other one as a further match.
constexpr int wordLeft = 40, matchTop = 40, otherTop = 120, wordWidth = 100, wordHeight = 30;
// How far apart the mean colours of the matched and the unmatched word's boxes lie at least.
constexpr double minimumContrast = 80;
const char* plainPage =
    "<html><head><title>Plain</title></head><body style='margin:0;color:#d8e0e4;font:32px monospace'>"
    "<div style='position:absolute;left:40px;top:40px'>needle</div>"
    "<div style='position:absolute;left:40px;top:120px'>noodle</div>"
    "<div style='position:absolute;left:40px;top:200px'>needle</div></body></html>";

// The mean of each colour channel over a box of the picture.
struct Mean {
    double red = 0, green = 0, blue = 0;
    double distanceTo(const Mean& other) const {
        return std::sqrt(std::pow(red - other.red, 2) + std::pow(green - other.green, 2) +
                         std::pow(blue - other.blue, 2));
    }
};

Mean meanOf(const WidgetPixels& pixels, const graphene_rect_t& box) {
    Mean mean;
    const auto part = pixels.of(box);
    for (const std::uint32_t pixel : part) {
        mean.red += (pixel >> 16) & 0xff;
        mean.green += (pixel >> 8) & 0xff;
        mean.blue += pixel & 0xff;
    }
    const double count = std::max<std::size_t>(part.size(), 1);
    return {mean.red / count, mean.green / count, mean.blue / count};
}

}  // namespace

// The match the find bar reports is marked so that it stands out on a page without a background, where the
// engine's own marks fall on the dark ground.
TEST(VornKavoApplication, AMatchOnAPageWithoutABackgroundStandsOut) {
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/plain", plainPage);
    const auto storeDirectory = temp.path() / "store";
    const auto plain = fixtureService("Plain Page", server.url("/plain"), 0);
    writeStore(storeDirectory, {plain});
    double contrast = 0;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto view = [&pool, plain] { return GTK_WIDGET(pool.existingWebView(plain.id)); };
        return Script::Steps{
            {"the page is shown",
             [&vm, window, view, plain, drawn = std::function<bool()>()]() mutable {
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(plain.id);
                 if (!window->get_mapped() || state == states.end() || state->second.pageTitle != "Plain") return false;
                 if (!drawn) drawn = afterDrawingShows(*window, view);
                 return drawn();
             }},
            {"the word is found",
             [&vm, started = false]() mutable {
                 // The query is set before the bar shows, so that Enter makes the one search.
                 if (!std::exchange(started, true)) {
                     vm.pageCommands().setFindQuery("needle");
                     vm.pageCommands().openFindBar();
                     vm.pageCommands().performFind(false);
                 }
                 return vm.pageCommands().findMatchFound().get() == std::optional(true);
             }},
            // The engine paints the match in its own time after it reports it, later still on a busy machine.
            {"the match is drawn to stand out from the same word unmatched",
             afterAPaintShows(
                 *window, [window] { return GTK_WIDGET(window->gobj()); },
                 [window, view, &contrast](const WidgetPixels& pixels) {
                     graphene_rect_t page;
                     if (!gtk_widget_compute_bounds(view(), GTK_WIDGET(window->gobj()), &page)) return false;
                     const auto box = [&](int top) {
                         return GRAPHENE_RECT_INIT(page.origin.x + wordLeft, page.origin.y + static_cast<float>(top),
                                                   wordWidth, wordHeight);
                     };
                     contrast = meanOf(pixels, box(matchTop)).distanceTo(meanOf(pixels, box(otherTop)));
                     return contrast > minimumContrast;
                 })},
            screenshotStep(*window, "find-on-a-page-without-background.png"),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_GT(contrast, minimumContrast);
}

// Typing in the find bar searches the page as the user types, on the keyboard of the test display: each
// letter narrows the match where it stands, a query without a match says so at once, and Enter and
// Shift+Enter step forwards and back.
TEST(VornKavoApplication, TheFindBarSearchesAsTheUserTypes) {
    XTestKeyboard keyboard;
    TestPointer pointer;
    if (!keyboard.ok() || !pointer.ok()) GTEST_SKIP() << "no X display with the XTEST extension";
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/words",
                   "<html><head><title>Words</title></head><body style='font:24px sans-serif'>"
                   "<p id='first'>needle</p><p id='between'>noodle</p><p id='last'>needle</p></body></html>");
    const auto storeDirectory = temp.path() / "store";
    const auto words = fixtureService("Words", server.url("/words"), 0);
    writeStore(storeDirectory, {words});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        auto& bar = dynamic_cast<KavoMainView&>(*window->get_child()).stage().findBar();
        // What the page has selected, as "paragraph:text", read again each time the last read answered.
        struct Reading {
            std::string selected;
            bool asking = false;
        };
        const auto reading = std::make_shared<Reading>();
        const auto selected = [&pool, words, reading] {
            if (!std::exchange(reading->asking, true))
                pool.evaluateJavaScriptString(
                    "(() => { const s = getSelection(); return s.rangeCount && !s.isCollapsed ? "
                    "s.anchorNode.parentElement.id + ':' + s.toString() : ''; })()",
                    words.id, "", 5, [reading](auto result) {
                        reading->selected = result ? *result : "failed";
                        reading->asking = false;
                    });
            return reading->selected;
        };
        const auto found = [&vm] { return vm.pageCommands().findMatchFound().get() == std::optional(true); };
        const auto shows = [found, selected](std::string match) {
            return [found, selected, match = std::move(match)] { return found() && selected() == match; };
        };
        const KeyPressSteps keys(keyboard, *window);
        return Script::Steps{
            {"the page is shown",
             [&vm, &pointer, window, words] {
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(words.id);
                 if (state == states.end() || state->second.pageTitle != "Words") return false;
                 return pointerOverShownWindow(pointer, *window);
             }},
            keys("Ctrl+F opens the bar", {{XK_Control_L, XK_f}},
                 [&bar, window] {
                     auto* focus = window->get_focus();
                     return bar.is_drawable() && focus && focus->is_ancestor(bar.field());
                 }),
            keys("the first letters find the first word", {{XK_n}, {XK_e}, {XK_e}}, shows("first:nee")),
            keys("another letter keeps the match where it is", {{XK_d}}, shows("first:need")),
            keys("a letter that matches nothing says so at once", {{XK_x}}, [&bar] { return bar.showsNoMatch(); }),
            keys("taking it back finds the word again", {{XK_BackSpace}},
                 [&bar, shown = shows("first:need")] { return !bar.showsNoMatch() && shown(); }),
            keys("Enter goes to the next match", {{XK_Return}}, shows("last:need")),
            keys("Shift+Enter goes back", {{XK_Shift_L, XK_Return}}, shows("first:need")),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
