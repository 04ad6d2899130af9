// Users followed through the running application from start to end, with the test display's
// pointer on the real widgets: what each one sees on the way, and what is stored and shown again
// after a restart.

#include <gtest/gtest.h>

#include <webkit/webkit.h>

#include <algorithm>

#include <gtkmm/entry.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/switch.h>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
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
void PrintTo(const KavoServiceInstance& service, std::ostream* out) { *out << service.toJSON().dump(); }
}  // namespace vorn

using namespace vorn;
using namespace vorn::test;

namespace {

using Find = TestPointer::Find;

// A page of one colour under its title, so the screen tells when it shows it.
std::string page(const std::string& title, std::uint32_t colour, const std::string& more = "") {
    char background[8];
    std::snprintf(background, sizeof background, "#%06x", colour);
    return "<html><head><title>" + title + "</title></head><body style='background:" + background +
           ";font:24px sans-serif'><h1>" + title + "</h1>" + more + "</body></html>";
}

KavoMainView& mainView(VornKavoAppDelegate& delegate) {
    return dynamic_cast<KavoMainView&>(*delegate.windowController()->window()->get_child());
}

// The names of the services in the rail, top to bottom.
std::vector<std::string> railNames(KavoMainView& root) {
    std::vector<std::string> names;
    for (auto* row : root.rail().rows()) {
        const auto& look = dynamic_cast<KavoSidebarRailRow&>(*row).look();
        names.push_back(look ? look->service.name : "");
    }
    return names;
}

KavoSidebarRailRow* railRow(KavoMainView& root, const std::string& name) {
    for (auto* row : root.rail().rows()) {
        auto& railRow = dynamic_cast<KavoSidebarRailRow&>(*row);
        if (railRow.look() && railRow.look()->service.name == name) return &railRow;
    }
    return nullptr;
}

// Whether the service's page is loaded and settled on `title`.
bool pageSettled(KavoWorkspaceViewModel& vm, const VornUUID& serviceID, const std::string& title) {
    const auto& states = vm.runtimeStates().get();
    const auto state = states.find(serviceID);
    return state != states.end() && state->second.lifecycle == KavoServiceLifecycle::awake &&
           !state->second.isLoading && state->second.pageTitle == title;
}

// The services as the store keeps them: times in whole seconds.
std::vector<KavoServiceInstance> asStored(std::vector<KavoServiceInstance> services) {
    for (auto& service : services) service.createdAt = *IsoDate::parse(IsoDate::format(service.createdAt));
    return services;
}

// An item of the open menu of `owner` (null while there is none) by its title.
Gtk::Widget* menuItem(Gtk::Widget* owner, const std::string& title) {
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
Gtk::Widget* shownWebView(Gtk::Widget& root) {
    return findWidget<Gtk::Widget>(
        root, [](Gtk::Widget& widget) { return WEBKIT_IS_WEB_VIEW(widget.gobj()) && widget.is_drawable(); });
}

// A step that is done once the screen shows the page of colour `rgb` in the window: the engine
// draws a loaded page a little later.
std::pair<std::string, Script::Step> pageOnScreen(Gtk::Widget& root, std::uint32_t rgb) {
    return {"the page is on the screen", [&root, rgb] {
                auto* view = shownWebView(root);
                return view && screenShowsColourAt(*view, rgb);
            }};
}

// A step that writes what the screen shows of the window `find` names, once it is there.
std::pair<std::string, Script::Step> screenCapture(std::function<Gtk::Window*()> find, const std::string& fileName) {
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

}  // namespace

TEST_F(VornKavoApplicationJourney, AFirstStartAddsTwoTemplatesAndACustomAddressAndARestartFindsThemAsLeft) {
    constexpr std::uint32_t deskColour = 0xE8F4EA;
    server.addPage("/desk", page("Team Desk", deskColour));
    writeStore(storeDirectory, {});

    std::vector<KavoServiceInstance> leftBehind;
    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto& welcome = root.stage().welcomeView();
        auto catalog = [&root] { return root.catalogSheet(); };
        auto inCatalog = [catalog](std::function<Gtk::Widget*(Gtk::Window&)> find) -> Find {
            return [catalog, find] { return catalog() ? find(*catalog()) : nullptr; };
        };
        auto field = [catalog](const char* placeholder) {
            return catalog() ? findWidget<Gtk::Entry>(*catalog(),
                                                      [&](Gtk::Entry& entry) {
                                                          return entry.get_placeholder_text() == placeholder &&
                                                                 entry.is_drawable();
                                                      })
                             : nullptr;
        };
        return Script::Steps{
            {"the welcome screen greets the new user",
             [&, window] {
                 return window->get_mapped() && root.stage().mode() == KavoWebStageView::Mode::welcome &&
                        root.rail().rows().empty() && showsLabel(welcome, "Welcome to VornKavo");
             }},
            {"the welcome screen has painted", afterFrames(*window, 10)},
            {"Messenger is ticked", pointer.clickThen([&welcome] { return buttonNamed(welcome, "Messenger"); },
                                                      [&welcome] { return showsLabel(welcome, "1 selected"); })},
            {"Gmail is ticked", pointer.clickThen([&welcome] { return buttonNamed(welcome, "Gmail"); },
                                                  [&welcome] { return showsLabel(welcome, "2 selected"); })},
            {"the ticks have painted", afterFrames(*window, 3)},
            screenCapture([window] { return window; }, "journey-first-start-welcome.png"),
            {"Add Selected Services adds both and shows the first",
             pointer.clickThen([&welcome] { return buttonNamed(welcome, "Add Selected Services"); },
                               [&] {
                                   const auto& services = vm.serviceListing().services().get();
                                   return services.size() == 2 && vm.selectedServiceID().get() == services[0].id &&
                                          root.stage().mode() == KavoWebStageView::Mode::single &&
                                          railNames(root) == std::vector<std::string>{"Messenger", "Gmail"} &&
                                          pageSettled(vm, services[0].id, "Messenger");
                               })},
            {"the rail's Add Service opens the catalog",
             pointer.clickThen([&root] { return buttonNamed(root.rail(), "Add Service"); },
                               [catalog] { return catalog() && catalog()->get_mapped(); })},
            {"the Custom chip shows the custom template",
             pointer.clickThen(inCatalog([](Gtk::Window& sheet) { return buttonNamed(sheet, "Custom"); }),
                               [catalog] {
                                   auto* card = buttonNamed(*catalog(), "Custom Web Service");
                                   return card && card->is_drawable() && !buttonNamed(*catalog(), "WhatsApp");
                               })},
            {"the custom template is picked",
             pointer.clickThen(inCatalog([](Gtk::Window& sheet) { return buttonNamed(sheet, "Custom Web Service"); }),
                               [field] { return field("e.g. Work WhatsApp") != nullptr; })},
            {"its name and the page's address are typed",
             [field, this] {
                 field("e.g. Work WhatsApp")->set_text("Team Desk");
                 field("https://web.whatsapp.com")->set_text(server.url("/desk"));
                 return true;
             }},
            screenCapture(catalog, "journey-first-start-catalog.png"),
            {"Add to VornKavo closes the catalog and shows the page",
             pointer.clickThen(inCatalog([](Gtk::Window& sheet) { return buttonNamed(sheet, "Add to VornKavo"); }),
                               [&vm, catalog] {
                                   const auto& services = vm.serviceListing().services().get();
                                   return !catalog() && services.size() == 3 &&
                                          vm.selectedServiceID().get() == services[2].id &&
                                          pageSettled(vm, services[2].id, "Team Desk");
                               })},
            {"the rail lists the three with the new one selected",
             [&root] {
                 auto* desk = railRow(root, "Team Desk");
                 return railNames(root) == std::vector<std::string>{"Messenger", "Gmail", "Team Desk"} && desk &&
                        desk->look()->isSelected;
             }},
            pageOnScreen(root.stage(), deskColour),
            screenCapture([window] { return window; }, "journey-first-start-added.png"),
            {"the services are noted",
             [&vm, &leftBehind] {
                 leftBehind = asStored(vm.serviceListing().services().get());
                 return true;
             }},
            faviconSearchesEnded(),
        };
    });
    ASSERT_EQ(run.failedStep, "");
    ASSERT_EQ(leftBehind.size(), 3u);

    KavoPersistenceStore store(storeDirectory);
    const auto stored = store.loadServices();
    EXPECT_EQ(stored, leftBehind);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].templateID, "messenger");
    EXPECT_EQ(stored[0].urlString, server.url(LoopbackServiceTemplates::pagePath("messenger")));
    EXPECT_EQ(stored[1].templateID, "gmail");
    EXPECT_EQ(stored[2].templateID, "custom");
    EXPECT_EQ(stored[2].name, "Team Desk");
    EXPECT_EQ(stored[2].urlString, server.url("/desk"));
    EXPECT_EQ(store.loadSettings().lastSelectedServiceID, stored[2].id);

    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        const auto desk = leftBehind[2].id;
        return Script::Steps{
            {"the same services come back in the same order with the custom one's page shown",
             [&, window, desk] {
                 auto* row = railRow(root, "Team Desk");
                 return window->get_mapped() && vm.serviceListing().services().get() == leftBehind &&
                        railNames(root) == std::vector<std::string>{"Messenger", "Gmail", "Team Desk"} && row &&
                        row->look()->isSelected && vm.selectedServiceID().get() == desk &&
                        root.stage().mode() == KavoWebStageView::Mode::single && pageSettled(vm, desk, "Team Desk");
             }},
            {"the templates wait asleep until they are opened",
             [&vm, &leftBehind] {
                 for (const auto* service : {&leftBehind[0], &leftBehind[1]})
                     if (vm.runtimeStateFor(service->id).lifecycle != KavoServiceLifecycle::notLoaded) return false;
                 return true;
             }},
            pageOnScreen(root.stage(), deskColour),
            screenCapture([window] { return window; }, "journey-first-start-restarted.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST_F(VornKavoApplicationJourney, AServiceEditedInItsSheetAndARailReorderedByDragHoldAfterARestart) {
    constexpr std::uint32_t alphaColour = 0xF4F7FB, bravoColour = 0xFFF4E0;
    server.addPage("/alpha", page("Alpha Mail", alphaColour));
    // Bravo's page starts a sound and names in its title whether it is heard.
    server.addPage("/bravo", page("Bravo Chat", bravoColour,
                                  "<audio id='sound'></audio><script>const sound = document.getElementById('sound');"
                                  "sound.play().catch(() => {});"
                                  "document.title = 'Bravo Chat: ' + (sound.muted ? 'silent' : 'heard');</script>"));
    server.addPage("/charlie", page("Charlie Desk", 0xE8F4EA));
    const auto alpha = fixtureService("Alpha Mail", server.url("/alpha"), 0);
    const auto bravo = fixtureService("Bravo Chat", server.url("/bravo"), 1);
    const auto charlie = fixtureService("Charlie Desk", server.url("/charlie"), 2);
    KavoSettings settings;
    settings.compactSidebar = false;  // names and states in the rail
    writeStore(storeDirectory, {alpha, bravo, charlie}, settings);
    constexpr std::uint32_t workAmber = 0xF59E0B;
    const std::vector<std::string> reordered{"Charlie Desk", "Alpha Mail", "Bravo Support"};

    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto row = [&root](const char* name) -> Find { return [&root, name] { return railRow(root, name); }; };
        auto sheet = [&root] { return root.serviceEditSheet(); };
        auto inSheet = [sheet](std::function<Gtk::Widget*(Gtk::Window&)> find) -> Find {
            return [sheet, find] { return sheet() ? find(*sheet()) : nullptr; };
        };
        auto switchOn = [sheet](const char* name) {
            auto* toggle = sheet() ? controlNamed<Gtk::Switch>(*sheet(), name) : nullptr;
            return toggle && toggle->get_active();
        };
        // Where the rows were before the drag moves them.
        auto places = std::make_shared<std::map<std::string, std::pair<int, int>>>();
        auto dragging = [&root] { return root.rail().dragState().draggingServiceID.get(); };
        return Script::Steps{
            {"the first page is shown with the rail expanded",
             [&, window] {
                 return window->get_mapped() && pageSettled(vm, alpha.id, "Alpha Mail") &&
                        railNames(root) == std::vector<std::string>{"Alpha Mail", "Bravo Chat", "Charlie Desk"};
             }},
            pageOnScreen(root.stage(), alphaColour),
            {"a right-click on Bravo Chat opens its menu",
             pointer.clickThen(
                 row("Bravo Chat"),
                 [&root] { return menuItem(railRow(root, "Bravo Chat"), "Edit Service…") != nullptr; }, 3)},
            {"Edit Service… opens its sheet",
             pointer.clickThen([&root] { return menuItem(railRow(root, "Bravo Chat"), "Edit Service…"); },
                               [sheet] { return sheet() && sheet()->get_mapped(); })},
            {"the sheet has painted",
             [sheet, frames = std::function<bool()>()]() mutable {
                 if (!frames) frames = afterFrames(*sheet(), 3);
                 return frames();
             }},
            {"a new name is typed",
             [sheet] {
                 auto* name = controlNamed<Gtk::Entry>(*sheet(), "Display Name");
                 if (name) name->set_text("Bravo Support");
                 return name != nullptr;
             }},
            {"Work Amber is chosen",
             pointer.clickThen(inSheet([](Gtk::Window& s) { return buttonNamed(s, "Work Amber"); }),
                               [sheet] {
                                   auto* swatch = sheet() ? buttonNamed(*sheet(), "Work Amber") : nullptr;
                                   return swatch && swatch->get_child()->has_css_class("selected");
                               })},
            {"keep awake is switched on",
             pointer.clickThen(inSheet([](Gtk::Window& s) {
                                   return controlNamed<Gtk::Switch>(s, "Keep Awake (Never Auto-Hibernate)");
                               }),
                               [switchOn] { return switchOn("Keep Awake (Never Auto-Hibernate)"); })},
            {"mute is switched on", pointer.clickThen(inSheet([](Gtk::Window& s) {
                                                          return controlNamed<Gtk::Switch>(s, "Mute Service Audio");
                                                      }),
                                                      [switchOn] { return switchOn("Mute Service Audio"); })},
            screenCapture(sheet, "journey-edit-sheet.png"),
            {"Save closes the sheet and the rail shows the new name, colour and mute",
             pointer.clickThen(inSheet([](Gtk::Window& s) { return buttonNamed(s, "Save"); }),
                               [&, sheet] {
                                   auto* edited = railRow(root, "Bravo Support");
                                   return !sheet() && edited && containsLabel(*edited, "Bravo Support") &&
                                          edited->look()->service.accentHex == workAmber &&
                                          edited->look()->lifecycleMark ==
                                              KavoSidebarRailPresentation::LifecycleMark::muted;
                               })},
            {"the rows are on the screen",
             [&root, places] {
                 for (const char* name : {"Alpha Mail", "Bravo Support", "Charlie Desk"}) {
                     auto* found = railRow(root, name);
                     const auto place = found ? TestPointer::middleOf(*found) : std::nullopt;
                     if (!place) return false;
                     (*places)[name] = *place;
                 }
                 return true;
             }},
            {"Charlie Desk is pressed and pulled up until the drag starts",
             [&, places, dragging, pressed = false]() mutable {
                 const auto [x, y] = places->at("Charlie Desk");
                 if (!pressed) {
                     pointer.moveTo({x, y});
                     pointer.press();
                     pressed = true;
                     return false;
                 }
                 pointer.moveTo({x, y - 12});
                 return dragging() == charlie.id;
             }},
            {"dragged over Bravo Support it takes its place",
             [&, places] {
                 pointer.moveTo(places->at("Bravo Support"));
                 return railNames(root) == std::vector<std::string>{"Alpha Mail", "Charlie Desk", "Bravo Support"};
             }},
            {"dragged over Alpha Mail it takes the top",
             [&, places] {
                 pointer.moveTo(places->at("Alpha Mail"));
                 return railNames(root) == reordered;
             }},
            {"letting go ends the drag and keeps the order",
             [&, dragging, released = false]() mutable {
                 if (!released) pointer.release();
                 released = true;
                 return !dragging() && railNames(root) == reordered &&
                        railRow(root, "Charlie Desk")->get_opacity() == 1;
             }},
            {"the rail has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "journey-edited-and-reordered.png"),
            faviconSearchesEnded(),
        };
    });
    ASSERT_EQ(run.failedStep, "");

    const auto stored = KavoPersistenceStore(storeDirectory).loadServices();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].id, charlie.id);
    EXPECT_EQ(stored[1].id, alpha.id);
    EXPECT_EQ(stored[2].id, bravo.id);
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].orderIndex, static_cast<std::int64_t>(i));
    auto expectedBravo = bravo;
    expectedBravo.name = "Bravo Support";
    expectedBravo.accentHex = workAmber;
    expectedBravo.keepAwake = true;
    expectedBravo.isMuted = true;
    expectedBravo.orderIndex = 2;
    EXPECT_EQ(stored[2], asStored({expectedBravo})[0]);

    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            {"the rail comes back in the dragged order",
             [&, window] { return window->get_mapped() && railNames(root) == reordered; }},
            {"Bravo Support stays awake unselected, silent, in its colour",
             [&] {
                 auto* edited = railRow(root, "Bravo Support");
                 return edited && pageSettled(vm, bravo.id, "Bravo Chat: silent") &&
                        containsLabel(*edited, "Pinned Awake") &&
                        edited->look()->lifecycleMark == KavoSidebarRailPresentation::LifecycleMark::muted &&
                        edited->look()->service.accentHex == workAmber;
             }},
            {"the window has painted", afterFrames(*window, 10)},
            {"a click on its row shows its page",
             pointer.clickThen([&root] { return railRow(root, "Bravo Support"); },
                               [&] {
                                   auto* view = shownWebView(root.stage());
                                   return vm.selectedServiceID().get() == bravo.id && view &&
                                          webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view->gobj())) ==
                                              server.url("/bravo");
                               })},
            pageOnScreen(root.stage(), bravoColour),
            screenCapture([window] { return window; }, "journey-edited-and-reordered-restarted.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// A row is clicked before it is dragged, as it is in use: the click must leave the row able to start
// a drag, whether the pointer then moves slowly or jumps to where the row goes.
TEST_F(VornKavoApplicationJourney, RowsClickedInTheRailStillDragToNewPlacesSlowlyOrFast) {
    std::vector<KavoServiceInstance> services;
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"}) {
        const std::string path = std::string("/") + name;
        server.addPage(path, page(name, 0xF4F7FB));
        services.push_back(fixtureService(name, server.url(path), static_cast<std::int64_t>(services.size())));
    }
    KavoSettings settings;
    settings.compactSidebar = false;
    writeStore(storeDirectory, services, settings);
    auto idOf = [&services](const std::string& name) {
        return std::find_if(services.begin(), services.end(), [&](const auto& s) { return s.name == name; })->id;
    };
    using Names = std::vector<std::string>;
    // Each row is clicked, then pressed and pulled onto the row at `to` until it takes that place.
    struct Drag {
        std::string name;
        std::size_t to;
        bool fast;
        Names order;
    };
    const std::vector<Drag> drags{{"Bravo", 3, false, {"Alpha", "Charlie", "Delta", "Bravo"}},
                                  {"Charlie", 0, true, {"Charlie", "Alpha", "Delta", "Bravo"}},
                                  {"Alpha", 3, true, {"Charlie", "Delta", "Bravo", "Alpha"}},
                                  {"Delta", 0, false, {"Delta", "Charlie", "Bravo", "Alpha"}}};

    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto dragging = [&root] { return root.rail().dragState().draggingServiceID.get(); };
        // The same order in the model and on the screen.
        auto listed = [&vm, &root](const Names& order) {
            Names model;
            for (const auto& service : vm.serviceListing().services().get()) model.push_back(service.name);
            return model == order && railNames(root) == order;
        };
        auto dimmed = [&root] {
            Names names;
            for (auto* row : root.rail().rows())
                if (row->get_opacity() < 1)
                    names.push_back(dynamic_cast<KavoSidebarRailRow&>(*row).look()->service.name);
            return names;
        };
        Script::Steps steps{{"the rail lists the four, expanded",
                             [listed, window] {
                                 return window->get_mapped() && listed({"Alpha", "Bravo", "Charlie", "Delta"});
                             }},
                            {"the rail has painted", afterFrames(*window, 3)}};
        for (const auto& drag : drags) {
            const auto id = idOf(drag.name);
            // As a hand moves there first: the last row's tooltip may still cover a row next to it.
            steps.push_back({"the pointer rests on " + drag.name, [this, &root, name = drag.name] {
                                 auto* row = railRow(root, name);
                                 pointer.moveTo(*row);
                                 return (row->get_state_flags() & Gtk::StateFlags::PRELIGHT) ==
                                        Gtk::StateFlags::PRELIGHT;
                             }});
            steps.push_back({"a click on " + drag.name + " selects it",
                             pointer.clickThen([&root, name = drag.name] { return railRow(root, name); },
                                               [&vm, &root, id, name = drag.name] {
                                                   return vm.serviceListing().selectedServiceID().get() == id &&
                                                          railRow(root, name)->look()->isSelected;
                                               })});
            steps.push_back(
                {std::string(drag.fast ? "pulled in one move" : "pulled slowly") + ", " + drag.name +
                     " drags, dimmed, onto the row at " + std::to_string(drag.to),
                 [this, &root, dragging, dimmed, listed, id, drag, at = std::optional<TestPointer::ScreenPoint>(),
                  target = TestPointer::ScreenPoint(), turn = 0]() mutable {
                     if (!at) {
                         at = TestPointer::middleOf(*railRow(root, drag.name));
                         const auto over = TestPointer::middleOf(*root.rail().rows()[drag.to]);
                         if (!at || !over) return false;
                         target = *over;
                         pointer.moveTo(*at);
                         pointer.press();
                         if (drag.fast) {
                             at = target;
                             pointer.moveTo(*at);
                         }
                         return false;
                     }
                     // Slowly: three pixels a turn. In one move it is there at once; then the pointer
                     // stirs a pixel, as a hand does, so the drag sees it over the row.
                     at->second += std::clamp(target.second - at->second, -3, 3);
                     pointer.moveTo(at->first, at->second + ++turn % 2);
                     return dragging() == id && dimmed() == Names{drag.name} && listed(drag.order);
                 }});
            steps.push_back({"letting go keeps " + drag.name + " there",
                             [this, dragging, dimmed, listed, order = drag.order, released = false]() mutable {
                                 if (!released) pointer.release();
                                 released = true;
                                 return !dragging() && dimmed().empty() && listed(order);
                             }});
        }
        steps.push_back(faviconSearchesEnded());
        return steps;
    });
    ASSERT_EQ(run.failedStep, "");

    Names stored;
    for (const auto& service : KavoPersistenceStore(storeDirectory).loadServices()) stored.push_back(service.name);
    EXPECT_EQ(stored, drags.back().order);
}

TEST_F(VornKavoApplicationJourney, AWindowKeptInTheBackgroundComesBackFromTheTrayMenuWhoseQuitEndsTheApplication) {
    TrayDesktop desktop;
    constexpr std::uint32_t inboxColour = 0xF4F7FB;
    server.addPage("/inbox", page("Fixture Inbox", inboxColour));
    const auto service = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    writeStore(storeDirectory, {service});

    std::string itemBusName;
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto& item = dynamic_cast<KavoStatusNotifierItem&>(delegate.menuBarController()->trayItem());
        // As a tray does: it reads the menu when the user opens it and reports the click on an entry.
        auto chooseInTray = [&desktop, &item](std::string label, std::function<bool()> done) {
            return [&desktop, &item, label, done, clicked = false]() mutable {
                for (const auto& entry :
                     clicked ? std::vector<StatusNotifierHost::MenuEntry>() : desktop.host.menuLayout(item.busName()))
                    if (entry.label == label) {
                        desktop.host.clickMenuEntry(item.busName(), entry.id);
                        clicked = true;
                    }
                return clicked && done();
            };
        };
        return Script::Steps{
            trayShown(delegate),
            {"the page is shown",
             [&, window] {
                 itemBusName = item.busName();
                 return window->get_mapped() && pageSettled(vm, service.id, "Fixture Inbox");
             }},
            pageOnScreen(root.stage(), inboxColour),
            {"the close button asks what to do",
             pointer.clickThen([window] { return findWidget<Gtk::Button>(*window, "close"); },
                               [] { return shownDialog() && shownDialog()->get_mapped(); })},
            screenCapture(shownDialog, "journey-close-question.png"),
            {"Keep in Background hides the window",
             pointer.clickThen(
                 [] { return shownDialog() ? buttonNamed(*shownDialog(), "Keep in Background") : nullptr; },
                 [window] { return !window->get_visible() && !shownDialog(); })},
            {"the tray's Open VornKavo brings the window back",
             chooseInTray("Open VornKavo", [window] { return window->get_mapped(); })},
            pageOnScreen(root.stage(), inboxColour),
            screenCapture([window] { return window; }, "journey-back-from-the-tray.png"),
            {"the tray's Quit VornKavo ends the application", chooseInTray("Quit VornKavo", [] { return false; })},
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_FALSE(run.endedByScript) << "the tray's Quit ends the application";
    ASSERT_FALSE(itemBusName.empty());
    EXPECT_FALSE(desktop.host.itemIsRegistered(itemBusName)) << "the item leaves the tray with the application";
    for (auto* toplevel : Gtk::Window::list_toplevels()) EXPECT_FALSE(toplevel->get_mapped()) << toplevel->get_title();
    // Keeping it in the background once was not remembered.
    EXPECT_EQ(KavoPersistenceStore(storeDirectory).loadSettings().closeBehavior, KavoWindowCloseBehavior::ask);
}
