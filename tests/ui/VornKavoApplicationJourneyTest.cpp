// Users followed through the running application from start to end, with the test display's
// pointer on the real widgets: what each one sees on the way, and what is stored and shown again
// after a restart.

#include "ui/ApplicationJourneyFixture.hpp"

using namespace vorn;
using namespace vorn::test;

// Two runs share one store directory: the first starts on an empty store and adds three services
// through the widgets, the second starts on whatever the first left on disk. Between them the
// store is read directly, so a failure shows whether saving or restoring went wrong.
TEST_F(VornKavoApplicationJourney, AFirstStartAddsTwoTemplatesAndACustomAddressAndARestartFindsThemAsLeft) {
    constexpr std::uint32_t deskColour = 0xE8F4EA;
    server.addPage("/desk", page("Team Desk", deskColour));
    // An empty service list is stored, which is what makes the first run open on the welcome
    // screen with no rows in the rail.
    writeStore(storeDirectory, {});

    // Declared outside the script because a step of the first run fills it, while the checks on
    // the store and the second run's steps compare against it after that run is over.
    std::vector<KavoServiceInstance> leftBehind;
    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto& welcome = root.stage().welcomeView();
        // Asks for the sheet anew at each use instead of keeping a pointer: it is null before the
        // sheet opens and again once it has closed, and later steps use that null as the sign of
        // closing.
        auto catalog = [&root] { return root.catalogSheet(); };
        auto inCatalog = [catalog](std::function<Gtk::Widget*(Gtk::Window&)> find) -> Find {
            // The search runs only while the catalog is open. Otherwise the result is null, the
            // same answer as for a widget that is not there, so the sheet is never dereferenced
            // after closing.
            return [catalog, find] { return catalog() ? find(*catalog()) : nullptr; };
        };
        auto field = [catalog](const char* placeholder) {
            // The entries are told apart by their placeholder text, and one that is not drawable
            // is passed over. A null result means either no open catalog or no such entry on
            // screen.
            return catalog() ? findWidget<Gtk::Entry>(*catalog(),
                                                      [&](Gtk::Entry& entry) {
                                                          return entry.get_placeholder_text() == placeholder &&
                                                                 entry.is_drawable();
                                                      })
                             : nullptr;
        };
        // The steps run after this lambda has returned. Its local pointers and helper lambdas are
        // therefore captured by value, while vm and root are references, so capturing them by
        // reference reaches the long-lived objects themselves.
        return Script::Steps{
            {"the welcome screen greets the new user",
             [&, window] {
                 // A step's condition is asked again until it holds, so it may simply return false
                 // while the window is still coming up.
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
                                   // The size is compared first so that services[0] is read only
                                   // once both services exist. The rail must list them in the
                                   // order they were ticked, and the first of them must be the one
                                   // selected and loaded.
                                   const auto& services = vm.serviceListing().serviceList.services.get();
                                   return services.size() == 2 &&
                                          vm.serviceListing().selection.selectedServiceID.get() == services[0].id &&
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
                                   // Finding the custom card alone would not prove that the chip
                                   // filters, as the card could be there among others. WhatsApp's
                                   // button has to be gone as well.
                                   auto* card = buttonNamed(*catalog(), "Custom Web Service");
                                   return card && card->is_drawable() && !buttonNamed(*catalog(), "WhatsApp");
                               })},
            {"the custom template is picked",
             pointer.clickThen(inCatalog([](Gtk::Window& sheet) { return buttonNamed(sheet, "Custom Web Service"); }),
                               [field] { return field("e.g. Work WhatsApp") != nullptr; })},
            {"its name and the page's address are typed",
             [field, this] {
                 // The texts are set on the entries directly, without key presses. Both lookups
                 // rely on the step before, which waited until the name entry was drawable.
                 field("e.g. Work WhatsApp")->set_text("Team Desk");
                 field("https://web.whatsapp.com")->set_text(server.url("/desk"));
                 return true;
             }},
            screenCapture(catalog, "journey-first-start-catalog.png"),
            {"Add to VornKavo closes the catalog and shows the page",
             pointer.clickThen(inCatalog([](Gtk::Window& sheet) { return buttonNamed(sheet, "Add to VornKavo"); }),
                               [&vm, catalog] {
                                   const auto& services = vm.serviceListing().serviceList.services.get();
                                   // The closed sheet and the count come before services[2] is
                                   // read. With two templates added earlier, the custom service is
                                   // the third, at index 2, and adding it must also move the
                                   // selection to it.
                                   return !catalog() && services.size() == 3 &&
                                          vm.serviceListing().selection.selectedServiceID.get() == services[2].id &&
                                          pageSettled(vm, services[2].id, "Team Desk");
                               })},
            {"the rail lists the three with the new one selected",
             [&root] {
                 // The row is looked up by name and may be null, so it is tested before its look
                 // is read. Being listed is not enough: the new row must also be drawn as
                 // selected.
                 auto* desk = railRow(root, "Team Desk");
                 return railNames(root) == std::vector<std::string>{"Messenger", "Gmail", "Team Desk"} && desk &&
                        desk->look()->isSelected;
             }},
            pageOnScreen(root.stage(), deskColour),
            screenCapture([window] { return window; }, "journey-first-start-added.png"),
            {"the services are noted",
             [&vm, &leftBehind] {
                 // The live list is passed through asStored because it is compared further down
                 // with what loadServices returns from disk.
                 leftBehind = asStored(vm.serviceListing().serviceList.services.get());
                 return true;
             }},
            faviconSearchesEnded(),
        };
    });
    // These two are assertions that end the test, since the code below indexes leftBehind up to 2
    // and a run that stopped early would leave it empty.
    ASSERT_EQ(run.failedStep, "");
    ASSERT_EQ(leftBehind.size(), 3u);

    // A new store object on the same directory sees only what reached the disk, not anything the
    // application still held in memory.
    KavoPersistenceStore store(storeDirectory);
    const auto stored = store.loadServices();
    EXPECT_EQ(stored, leftBehind);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].templateID, "messenger");
    // The template's stored address is a page of the fixture server, so the run loads Messenger
    // from there.
    EXPECT_EQ(stored[0].urlString, server.url(LoopbackServiceTemplates::pagePath("messenger")));
    EXPECT_EQ(stored[1].templateID, "gmail");
    EXPECT_EQ(stored[2].templateID, "custom");
    EXPECT_EQ(stored[2].name, "Team Desk");
    EXPECT_EQ(stored[2].urlString, server.url("/desk"));
    // The second run depends on this value: it expects the custom service to be selected without
    // any click.
    EXPECT_EQ(store.loadSettings().lastSelectedServiceID, stored[2].id);

    // The store is not written again before this start, so everything the steps find comes from
    // the first run.
    run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // A copy of the id, captured by value below, because this local is gone by the time the
        // steps run.
        const auto desk = leftBehind[2].id;
        return Script::Steps{
            {"the same services come back in the same order with the custom one's page shown",
             [&, window, desk] {
                 auto* row = railRow(root, "Team Desk");
                 return window->get_mapped() && vm.serviceListing().serviceList.services.get() == leftBehind &&
                        railNames(root) == std::vector<std::string>{"Messenger", "Gmail", "Team Desk"} && row &&
                        row->look()->isSelected && vm.serviceListing().selection.selectedServiceID.get() == desk &&
                        root.stage().mode() == KavoWebStageView::Mode::single && pageSettled(vm, desk, "Team Desk");
             }},
            {"the templates wait asleep until they are opened",
             [&vm, &leftBehind] {
                 // Only the selected service may have loaded its page. The step before has already
                 // waited for that page to settle, so the two templates are looked at after the
                 // start has done its loading, not before it.
                 for (const auto* service : {&leftBehind[0], &leftBehind[1]})
                     if (vm.serviceListing().runtime.stateOf(service->id).lifecycle != KavoServiceLifecycle::notLoaded)
                         return false;
                 return true;
             }},
            pageOnScreen(root.stage(), deskColour),
            screenCapture([window] { return window; }, "journey-first-start-restarted.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

// One run edits the second service in its sheet and then drags the third to the top; the store is
// checked field by field, and a second run must show the same name, colour, mute and order.
TEST_F(VornKavoApplicationJourney, AServiceEditedInItsSheetAndARailReorderedByDragHoldAfterARestart) {
    // Each page has its own background colour, by which the steps that look at the screen can tell
    // Alpha's page from Bravo's.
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
    // Expected order after the drag. From Alpha, Bravo, Charlie, passing over Bravo gives Alpha,
    // Charlie, Bravo, and passing over Alpha then gives Charlie, Alpha, Bravo. Bravo appears here
    // under the name it gets in the sheet.
    const std::vector<std::string> reordered{"Charlie Desk", "Alpha Mail", "Bravo Support"};

    auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // Finds the row by its current name each time it is asked, so it must be given the old
        // name before saving and the new one afterwards.
        auto row = [&root](const char* name) -> Find { return [&root, name] { return railRow(root, name); }; };
        auto sheet = [&root] { return root.serviceEditSheet(); };
        auto inSheet = [sheet](std::function<Gtk::Widget*(Gtk::Window&)> find) -> Find {
            return [sheet, find] { return sheet() ? find(*sheet()) : nullptr; };
        };
        auto switchOn = [sheet](const char* name) {
            // A closed sheet or a missing switch counts as not switched on, so the waiting step
            // just goes on asking.
            auto* toggle = sheet() ? controlNamed<Gtk::Switch>(*sheet(), name) : nullptr;
            return toggle && toggle->get_active();
        };
        // Where the rows were before the drag moves them.
        auto places = std::make_shared<std::map<std::string, std::pair<int, int>>>();
        // Empty while no row is being dragged; the steps below read it to tell when the drag has
        // begun and when it has ended.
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
                 // The frame counter is made on the first call, not when the list of steps is
                 // built, because the sheet does not exist until the earlier steps have opened it.
                 // It is kept between calls so that the count goes on instead of restarting.
                 if (!frames) frames = afterFrames(*sheet(), 3);
                 return frames();
             }},
            {"a new name is typed",
             [sheet] {
                 // If the entry is not there yet, nothing is typed and the step is tried again.
                 auto* name = controlNamed<Gtk::Entry>(*sheet(), "Display Name");
                 if (name) name->set_text("Bravo Support");
                 return name != nullptr;
             }},
            {"Work Amber is chosen",
             pointer.clickThen(inSheet([](Gtk::Window& s) { return buttonNamed(s, "Work Amber"); }),
                               [sheet] {
                                   // The mark of the chosen colour sits on the button's child, not
                                   // on the button itself.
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
                                   // The row is looked up under the new name, so finding it
                                   // already shows that the rail took the edit. Colour and mute
                                   // are then read from the row's look, which is what the rail
                                   // draws.
                                   auto* edited = railRow(root, "Bravo Support");
                                   return !sheet() && edited && containsLabel(*edited, "Bravo Support") &&
                                          edited->look()->service.accentHex == workAmber &&
                                          edited->look()->lifecycleMark ==
                                              KavoSidebarRailPresentation::LifecycleMark::muted;
                               })},
            {"the rows are on the screen",
             [&root, places] {
                 // All three places must be known in the same pass. If one row has no place yet,
                 // the step fails for now and the next try writes the earlier entries again.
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
                 // The press happens on the first call only, and returning false lets the
                 // application handle it before the pointer moves. Later calls would otherwise
                 // press a button that is already down.
                 const auto [x, y] = places->at("Charlie Desk");
                 if (!pressed) {
                     pointer.moveTo({x, y});
                     pointer.press();
                     pressed = true;
                     return false;
                 }
                 // The offset is taken from the noted place, not from the pointer's present one,
                 // so repeated tries do not creep upwards: with y at 300, each of them goes to
                 // 288.
                 pointer.moveTo({x, y - 12});
                 return dragging() == charlie.id;
             }},
            {"dragged over Bravo Support it takes its place",
             [&, places] {
                 // The noted places serve as fixed slots, whatever row lies there now. This is the
                 // second slot, so Charlie Desk moves from third to second.
                 pointer.moveTo(places->at("Bravo Support"));
                 return railNames(root) == std::vector<std::string>{"Alpha Mail", "Charlie Desk", "Bravo Support"};
             }},
            {"dragged over Alpha Mail it takes the top",
             [&, places] {
                 // The first slot, still at the place where Alpha Mail stood before the drag. The
                 // order must change while the button is still held.
                 pointer.moveTo(places->at("Alpha Mail"));
                 return railNames(root) == reordered;
             }},
            {"letting go ends the drag and keeps the order",
             [&, dragging, released = false]() mutable {
                 // The button is let go once, however often the step is asked, and the order is
                 // checked only after the drag state is empty.
                 if (!released) pointer.release();
                 released = true;
                 // The order is compared before the row is looked up, which guarantees that
                 // Charlie Desk is there. Full opacity shows that the row no longer looks dragged.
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
    // The stored index must match the position in the list, so the drag has to renumber every
    // service and not just the one that moved: Charlie 2 to 0, Alpha 0 to 1, Bravo 1 to 2.
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].orderIndex, static_cast<std::int64_t>(i));
    // Starts from the service as first written and changes just the edited fields and the index,
    // so the comparison also catches a save that alters anything else, such as the address.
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
                 // The title comes from the page's own script, so "silent" shows that the mute was
                 // in force when the script ran. It keeps the page's old name, as the edit renamed
                 // the service and not the page.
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
                                   // Selecting the service is not enough: the web view the stage
                                   // actually shows must be at Bravo's address.
                                   auto* view = shownWebView(root.stage());
                                   return vm.serviceListing().selection.selectedServiceID.get() == bravo.id && view &&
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

// The window is hidden through the close question, brought back from the tray and finally ended
// from there. The run must end through the tray's Quit and not because the script ran out of
// steps.
TEST_F(VornKavoApplicationJourney, AWindowKeptInTheBackgroundComesBackFromTheTrayMenuWhoseQuitEndsTheApplication) {
    // Declared before the run so that it is there when the application starts, and still there
    // afterwards to be asked whether the item has gone.
    TrayDesktop desktop;
    constexpr std::uint32_t inboxColour = 0xF4F7FB;
    server.addPage("/inbox", page("Fixture Inbox", inboxColour));
    const auto service = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    writeStore(storeDirectory, {service});

    // Noted during the run, because the item it is read from belongs to the application and cannot
    // be asked once that has ended.
    std::string itemBusName;
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // A cast to a reference throws if the tray item is of another type, so the test fails here
        // instead of going on with a null pointer.
        auto& item = dynamic_cast<KavoStatusNotifierItem&>(delegate.menuBarController()->trayItem());
        // As a tray does: it reads the menu when the user opens it and reports the click on an entry.
        auto chooseInTray = [&desktop, &item](std::string label, std::function<bool()> done) {
            // The clicked flag belongs to this one step and is kept between its calls, so choosing
            // one entry does not affect the step that chooses another.
            return [&desktop, &item, label, done, clicked = false]() mutable {
                // Until the entry has been clicked the menu is read afresh on each call, as the
                // label may not be there yet. After that an empty list is walked instead, so the
                // entry is not clicked twice and a closing application is not asked for its menu.
                for (const auto& entry :
                     clicked ? std::vector<StatusNotifierHost::MenuEntry>() : desktop.host.menuLayout(item.busName()))
                    if (entry.label == label) {
                        desktop.host.clickMenuEntry(item.busName(), entry.id);
                        clicked = true;
                    }
                // The outcome is not looked at before the click, so a condition that already held
                // could not pass the step by itself.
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
    // The Quit step's condition is constantly false, so the script can never complete it. The run
    // can end well only if the application stops by itself.
    EXPECT_FALSE(run.endedByScript) << "the tray's Quit ends the application";
    // An empty name would make the next check pass without having asked about the real item.
    ASSERT_FALSE(itemBusName.empty());
    EXPECT_FALSE(desktop.host.itemIsRegistered(itemBusName)) << "the item leaves the tray with the application";
    for (auto* toplevel : Gtk::Window::list_toplevels()) EXPECT_FALSE(toplevel->get_mapped()) << toplevel->get_title();
    // Keeping it in the background once was not remembered.
    EXPECT_EQ(KavoPersistenceStore(storeDirectory).loadSettings().closeBehavior, KavoWindowCloseBehavior::ask);
}
