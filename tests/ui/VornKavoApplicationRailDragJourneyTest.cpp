// Reordering the rail by dragging its rows with the test display's pointer, as a user does after using them.

#include "ui/ApplicationJourneyFixture.hpp"

using namespace vorn;
using namespace vorn::test;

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
            for (const auto& service : vm.serviceListing().serviceList.services.get()) model.push_back(service.name);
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
                                                   return vm.serviceListing().selection.selectedServiceID.get() == id &&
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
