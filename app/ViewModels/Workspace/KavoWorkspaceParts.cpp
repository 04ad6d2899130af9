/*
 * Builds the workspace's models and rules from the given dependencies and wires them to each
 * other. The models come from the store and the lent services, and the rules are handed the models
 * and the other rules they call. Once they stand, the page pool is lent the services, the language
 * and the window's state, and is told where its reports go; the destructor takes both back. The
 * agent driver, the assistant and the Control API server are made later, at their first use, from
 * bundles of these parts put together at the end of the file.
 */
#include "app/ViewModels/Workspace/KavoWorkspaceParts.hpp"

#include "app/ViewModels/Models/KavoProgramPlaces.hpp"

namespace vorn {

// Members are built in the order the class declares them, whatever the order written here, so a
// part that reads another while it is built must be declared after it. settingsCommands just keeps
// its reference to controlAPIServer, so it can take it before the server's holder is built. The
// store, the pool, the dock renderer, the clock and the scheduler are dereferenced unchecked and
// must be given; a missing logger falls back to the shared one. The clipboard is copied for
// mcpRegistration and moved into pageCommands, so the copy has to come first.
KavoWorkspaceParts::KavoWorkspaceParts(KavoWorkspaceDependencies dependencies)
    : store(std::move(dependencies.store)),
      pool(*dependencies.webPool),
      dock(std::move(dependencies.dockBadgeRenderer)),
      clock(*dependencies.clock),
      scheduler(*dependencies.scheduler),
      logger(dependencies.logger ? *dependencies.logger : VornAppLogger::shared("VornKavo")),
      reports(std::move(dependencies.reports)),
      mcpRegistration({.places = KavoProgramPlaces::current(), .clipboard = dependencies.clipboard}),
      settings({.store = *store,
                .loginItem = std::move(dependencies.loginItem),
                .languagePreference = std::move(dependencies.languagePreference)}),
      serviceList({.store = *store}),
      selection({.serviceList = serviceList}),
      splitView({.serviceList = serviceList, .selection = selection}),
      feed({.store = *store}),
      banners({.clock = clock, .scheduler = scheduler, .language = settings.language}),
      privacyLock({.ownerAuthenticator = std::move(dependencies.ownerAuthenticator),
                   .logger = logger,
                   .language = settings.language}),
      presentation({.privacyLock = privacyLock, .settings = settings, .banners = banners, .logger = logger}),
      badges({.serviceList = serviceList,
              .runtime = runtime,
              .settings = settings,
              .banners = banners,
              .dock = *dock,
              .scheduler = scheduler}),
      settingsCommands({.settings = settings,
                        .banners = banners,
                        .mcpRegistration = mcpRegistration,
                        .controlAPIServer = controlAPIServer}),
      hibernation({.pool = pool,
                   .serviceList = serviceList,
                   .runtime = runtime,
                   .selection = selection,
                   .splitView = splitView,
                   .settings = settings,
                   .banners = banners,
                   .clock = clock,
                   .scheduler = scheduler,
                   .logger = logger}),
      selectionCommands({.serviceList = serviceList,
                         .runtime = runtime,
                         .selection = selection,
                         .settings = settings,
                         .settingsCommands = settingsCommands,
                         .feed = feed,
                         .hibernation = hibernation,
                         .clock = clock}),
      feedCommands({.feed = feed,
                    .serviceList = serviceList,
                    .runtime = runtime,
                    .selection = selection,
                    .splitView = splitView,
                    .privacyLock = privacyLock,
                    .settings = settings,
                    .settingsCommands = settingsCommands,
                    .dock = *dock,
                    .clock = clock,
                    .notifier = dependencies.notifier,
                    .appActivation = dependencies.appActivation,
                    .assistant = assistant,
                    .selectionCommands = selectionCommands,
                    .windowTakesRequests = presentation.windowTakesRequests(),
                    .openMainWindow = reports.onOpenMainWindowRequested}),
      downloadToasts({.toasts = banners.pageToasts()}),
      doNotDisturb({.settings = settings,
                    .settingsCommands = settingsCommands,
                    .banners = banners,
                    .clock = clock,
                    .scheduler = scheduler}),
      pageCommands({.pool = pool,
                    .serviceList = serviceList,
                    .selection = selection,
                    .settings = settings,
                    .banners = banners,
                    .clipboard = std::move(dependencies.clipboard),
                    .urlOpener = std::move(dependencies.urlOpener),
                    .agentBrowserLinks = std::move(dependencies.agentBrowserLinks),
                    .sleep = hibernation}),
      splitViewCommands({.splitView = splitView,
                         .serviceList = serviceList,
                         .selection = selection,
                         .selectionCommands = selectionCommands,
                         .runtime = runtime,
                         .feed = feed,
                         .banners = banners,
                         .pool = pool,
                         .clock = clock,
                         .sleep = hibernation}),
      serviceListCommands({.serviceList = serviceList,
                           .runtime = runtime,
                           .selection = selection,
                           .splitView = splitView,
                           .feed = feed,
                           .banners = banners,
                           .hibernation = hibernation,
                           .selectionCommands = selectionCommands,
                           .pool = pool,
                           .clock = clock}),
      servicesBackup({.store = *store,
                      .serviceList = serviceList,
                      .selection = selection,
                      .settings = settings,
                      .banners = banners,
                      .filePanels = std::move(dependencies.filePanels),
                      .presentation = presentation,
                      .serviceListCommands = serviceListCommands,
                      .selectionCommands = selectionCommands,
                      .hibernation = hibernation}),
      windowPanelCommands({.privacyLock = privacyLock, .settingsCommands = settingsCommands}),
      storeReload({.store = *store,
                   .serviceList = serviceList,
                   .settings = settings,
                   .runtime = runtime,
                   .banners = banners,
                   .selectionCommands = selectionCommands,
                   .hibernation = hibernation,
                   .serviceListCommands = serviceListCommands,
                   .pool = pool,
                   .scheduler = scheduler}),
      agentDriver([this, make = std::move(dependencies.makeAgentDriver)] { return make(agentWorkspace()); }),
      assistant(
          [this, make = std::move(dependencies.makeAIChat)] { return make(agentWorkspace(), agentDriver.get()); }),
      controlAPIServer([this, make = std::move(dependencies.makeControlAPIServer)] {
          // Asking for the driver here makes it if nothing has yet, so the server and the
          // assistant work through the same one whichever is used first. The makers capture this
          // and run after construction, so they read the parts through the object itself. An empty
          // maker throws std::bad_function_call when it is called.
          return make(controlAPIWorkspace(), agentDriver.get());
      }),
      controlAPISwitch({.settings = settings.settings, .server = controlAPIServer}) {
    // Taken back by the destructor.
    pool.lend({.services = serviceList,
               .language = settings.language,
               .windowTakesRequests = presentation.windowTakesRequests()});
    // Comes after every part named here is built, since the pool may report to them from now on.
    // Progress goes to the banners, while the end of a download goes to its own toasts.
    pool.reportTo({.pages = runtime,
                   .notifications = feedCommands,
                   .downloadProgress = banners,
                   .downloadEnds = downloadToasts,
                   .externalLinks = pageCommands});
    // The runtime states start out from the services the list holds at this point.
    runtime.resetFor(serviceList.services.get());
}

// The pool outlives this object, and would otherwise keep hold of parts that are gone. A
// destructor's body runs before the members are destroyed, so the parts are still whole while the
// pool lets go of them. It goes in the reverse order of the constructor: first the reports stop,
// then what was lent is taken back.
KavoWorkspaceParts::~KavoWorkspaceParts() {
    pool.reportTo({});
    pool.lend({});
}

// Choosing a service through this listing runs the selection commands, the same rules that split
// view and the backup use.
KavoServiceListing KavoWorkspaceParts::serviceListing() {
    return {.serviceList = serviceList,
            .runtime = runtime,
            .selection = selection,
            .settings = settings,
            .choosing = selectionCommands};
}

// Built afresh for each maker that asks, the driver's and the assistant's, over the same parts.
// Sleep is the hibernation rules, as it is for the page commands and split view.
KavoAgentWorkspace KavoWorkspaceParts::agentWorkspace() {
    return {.listing = serviceListing(),
            .feed = feed,
            .badges = badges,
            .sleep = hibernation,
            .banners = banners,
            .pool = pool,
            .windowTakesRequests = presentation.windowTakesRequests(),
            .storeDirectory = store->baseDirectory()};
}

// Takes the settings and services values themselves rather than their models. The pool and the
// feed are not in it; the server's maker gets the agent driver beside it.
KavoControlAPIWorkspace KavoWorkspaceParts::controlAPIWorkspace() {
    return {.settings = settings.settings,
            .services = serviceList.services,
            .sleep = hibernation,
            .doNotDisturb = doNotDisturb,
            .storeDirectory = store->baseDirectory()};
}

}  // namespace vorn
