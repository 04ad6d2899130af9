/*
 * Builds the menus as lists of elements whose titles, conditions and actions are closures. The
 * closures read the language, the service list and the selection when they are called, so a menu
 * built once follows later changes. `build` fills a short-lived `MenuBuilder`, whose small helpers
 * wrap conditions and actions and whose menu methods assemble the items from them. Closures hold
 * either copies of the workspace's handles or references to its command objects, so the workspace
 * must outlive the model.
 */
#include "app/ViewState/KavoMainMenuModel.hpp"

#include <string>

#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

using M = VornKeyModifiers;

// Zoom Out passes the same step negated, so one step in and one step out ask for opposite changes.
constexpr double zoomStep = 0.1;

// Lives only while `build` runs, yet the closures it makes are called long afterwards. A lambda
// here must therefore capture copies or the workspace's own objects, and never `this`.
struct MenuBuilder {
    KavoMainMenuModel::Needs vm;
    std::function<void()> openWindow;

    VornMenuTitle title(std::string en, std::string tr) const {
        // Both texts and the listing move into the closure, and the language is looked up at each
        // call, so a change of language needs no new menu.
        return [listing = vm.listing, en = std::move(en), tr = std::move(tr)] {
            return vornText(en, tr, listing.settings.language.get());
        };
    }
    // Enabled while the window takes requests and `check`, if any, holds: under the privacy lock nothing
    // opens over the window and nothing acts on what it shows.
    VornMenuCheck inOpenWindow(VornMenuCheck check = {}) const {
        // What `overlays` names is held by reference and must outlive the returned check. The
        // window's state is asked first, so `check` does not run while the window takes no
        // requests; an empty `check` leaves the window's state as the only condition.
        return [&overlays = vm.panels.overlays, check = std::move(check)] {
            return overlays.windowTakesRequests().get() && (!check || check());
        };
    }
    VornMenuCheck serviceSelected() const {
        return inOpenWindow([listing = vm.listing] { return listing.selection.selectedService().has_value(); });
    }
    VornMenuCheck moreThanOneService() const {
        // Moving to a neighbour or splitting the view needs a second service, so with one service
        // or none the items using this are disabled.
        return inOpenWindow([listing = vm.listing] { return listing.serviceList.services.get().size() > 1; });
    }
    // Opens the window first, then acts.
    std::function<void()> inWindow(std::function<void()> action) const {
        // Copies `openWindow`, since the builder's own is gone by the time an item is chosen. An
        // empty function would be copied without complaint and throw `std::bad_function_call` only
        // at that moment.
        return [open = openWindow, action = std::move(action)] {
            open();
            action();
        };
    }

    VornCustomMenu servicesMenu() const {
        const auto listing = vm.listing;
        // These are references to the workspace's objects and not to the builder's members,
        // because `Needs` itself stores references. Capturing them by reference in the lambdas
        // below therefore stays valid after this method returns. The listing and the panels are
        // handles held by value and are captured by copy instead.
        auto& page = vm.page;
        auto& sleep = vm.sleep;
        auto& doNotDisturb = vm.doNotDisturb;
        const auto panels = vm.panels;
        std::vector<VornMenuElement> e;
        // The check guards the choice and `inWindow` the action: the item is enabled only while
        // the window takes requests, and the window is brought forward before the catalog is shown
        // in it.
        e.push_back(VornMenuElement::item(title("Add Service…", "Yeni Servis Ekle…"), "n", M::command, inOpenWindow(),
                                          {}, false, inWindow([panels] { panels.overlays.showCatalog(); })));
        e.push_back(VornMenuElement::item(title("Quick Switcher…", "Hızlı Geçiş…"), "k", M::command, inOpenWindow(), {},
                                          false, inWindow([panels] { panels.overlays.toggleQuickSwitcher(); })));
        e.push_back(VornMenuElement::item(title("Find in Page…", "Sayfada Ara…"), "f", M::command, serviceSelected(),
                                          {}, false, inWindow([&page] { page.openFindBar(); })));
        e.push_back(VornMenuElement::divider());
        // The argument of `reloadActive` is what parts this item from the next one: false here,
        // true for the reload that ignores the cache. Their shortcuts share the key and differ in
        // the shift modifier.
        e.push_back(VornMenuElement::item(title("Reload Active Service", "Aktif Servisi Yenile"), "r", M::command,
                                          serviceSelected(), {}, false, [&page] { page.reloadActive(false); }));
        e.push_back(VornMenuElement::item(title("Hard Reload (Ignore Cache)", "Önbelleksiz Yenile"), "r",
                                          M::command | M::shift, serviceSelected(), {}, false,
                                          [&page] { page.reloadActive(true); }));
        e.push_back(VornMenuElement::item(title("Copy Active Service Link", "Aktif Servis Linkini Kopyala"), "c",
                                          M::command | M::shift, serviceSelected(), {}, false,
                                          [&page] { page.copyActiveURL(); }));
        // Back and Forward ask the runtime state of the selected service at each check, so they
        // follow its page history without the menu being rebuilt.
        e.push_back(VornMenuElement::item(title("Back", "Geri"), "[", M::command,
                                          inOpenWindow([listing] { return listing.selectedRuntimeState().canGoBack; }),
                                          {}, false, [&page] { page.goBackActive(); }));
        e.push_back(VornMenuElement::item(title("Forward", "İleri"), "]", M::command, inOpenWindow([listing] {
                                              return listing.selectedRuntimeState().canGoForward;
                                          }),
                                          {}, false, [&page] { page.goForwardActive(); }));
        e.push_back(VornMenuElement::divider());
        // The empty check in place of `inOpenWindow()` is what keeps this item enabled under the
        // privacy lock. Wrapping it would make sleeping depend on the window's state.
        e.push_back(VornMenuElement::item(title("Sleep Inactive Services", "Pasif Servisleri Uyut"), "s",
                                          M::command | M::shift, {}, {}, false,
                                          [&sleep] { sleep.sleepInactiveServices(false); }));
        // `title()` holds one fixed pair of texts, so a title that depends on state needs its own
        // closure. It names what choosing the item will do: while do-not-disturb is on, it offers
        // to turn it off.
        e.push_back(VornMenuElement::item(
            [listing] {
                const bool on = listing.settings.settings.get().doNotDisturb;
                return on ? vornText("Turn Off Do Not Disturb", "Rahatsız Etmeyi Kapat",
                                     listing.settings.language.get())
                          : vornText("Turn On Do Not Disturb", "Rahatsız Etmeyi Aç", listing.settings.language.get());
            },
            "d", M::command | M::shift, {}, {}, false,
            [&doNotDisturb] { doNotDisturb.toggleDoNotDisturb(std::nullopt); }));
        // As the header's feed button: a drawer showing the assistant turns to the feed rather than closing.
        e.push_back(VornMenuElement::item(
            title("Toggle Unified Notification Feed", "Birleşik Bildirim Akışını Aç/Kapat"), "u", M::command | M::shift,
            inOpenWindow(), {}, false, [panels] { panels.rightPanel.toggleRightPanel(KavoRightPanelMode::feed); }));
        e.push_back(VornMenuElement::item(title("Toggle AI Assistant Chat", "AI Sohbet Asistanını Aç/Kapat"), "a",
                                          M::command | M::shift, inOpenWindow(), {}, false, inWindow([panels] {
                                              panels.rightPanel.toggleRightPanel(KavoRightPanelMode::aiChat);
                                          })));
        // Has no check, unlike its neighbours, but still opens the window before locking.
        e.push_back(VornMenuElement::item(title("Privacy Lock", "Gizlilik Kilidi"), "l", M::command | M::shift, {}, {},
                                          false, inWindow([panels] { panels.actions.lockPrivacy(); })));
        // The argument is the direction: -1 for the service before the selected one, 1 for the one
        // after.
        e.push_back(VornMenuElement::item(title("Previous Service", "Önceki Servis"), vornUpArrowKey,
                                          M::command | M::option, moreThanOneService(), {}, false,
                                          inWindow([listing] { listing.choosing.selectAdjacentService(-1); })));
        e.push_back(VornMenuElement::item(title("Next Service", "Sonraki Servis"), vornDownArrowKey,
                                          M::command | M::option, moreThanOneService(), {}, false,
                                          inWindow([listing] { listing.choosing.selectAdjacentService(1); })));
        e.push_back(VornMenuElement::divider());
        // Nine items are made whatever the number of services, as each shortcut is a single digit.
        // With three services, items 4 to 9 are hidden and disabled, and they appear as services
        // are added. `n` counts from 1, so the service is at `n - 1`.
        for (std::size_t n = 1; n <= 9; ++n) {
            // Used twice below, once for enabling and once, negated, for hiding, so the two cannot
            // disagree about the same list.
            auto exists = [listing, n] { return n <= listing.serviceList.services.get().size(); };
            e.push_back(VornMenuElement::item(
                [listing, n] {
                    const auto& services = listing.serviceList.services.get();
                    // The title can be asked for while the item has no service, so the range is
                    // tested before indexing; item 5 of a list of three reads "Service 5".
                    if (n <= services.size()) return services[n - 1].name;
                    return vornCountText("Service {0}", "Servis {0}", {n}, listing.settings.language.get());
                },
                std::to_string(n), M::command, inOpenWindow(exists), [exists] { return !exists(); }, false,
                inWindow([listing, n] {
                    const auto& services = listing.serviceList.services.get();
                    // Tested again because the list may have become shorter since the item was
                    // last checked, and `openWindow` has run in between. Without the test the
                    // index could pass the end.
                    if (n <= services.size()) listing.choosing.selectService(services[n - 1].id, true);
                })));
        }
        return VornCustomMenu(title("Services", "Servisler"), std::move(e));
    }

    // Returns bare elements and not a titled menu, unlike the two methods around it. Export needs
    // at least one service, while import does not, so an empty list can still be filled from a
    // file.
    std::vector<VornMenuElement> fileItems() const {
        const auto listing = vm.listing;
        auto& backup = vm.backup;
        std::vector<VornMenuElement> e;
        e.push_back(VornMenuElement::item(
            title("Export Service List (JSON)…", "Servis Listesini Dışa Aktar (JSON)…"), "", M::command,
            inOpenWindow([listing] { return !listing.serviceList.services.get().empty(); }), {}, false,
            inWindow([&backup] { backup.presentExportPanel(); })));
        e.push_back(VornMenuElement::item(title("Import Service List (JSON)…", "Servis Listesini İçe Aktar (JSON)…"),
                                          "", M::command, inOpenWindow(), {}, false,
                                          inWindow([&backup] { backup.presentImportPanel(); })));
        return e;
    }

    VornCustomMenu viewMenu() const {
        const auto listing = vm.listing;
        auto& page = vm.page;
        const auto split = vm.split;
        const auto panels = vm.panels;
        const auto settings = vm.settings;
        std::vector<VornMenuElement> e;
        e.push_back(VornMenuElement::item(title("Zoom In", "Yakınlaştır"), "+", M::command, serviceSelected(), {},
                                          false, [&page] { page.adjustZoomActive(zoomStep); }));
        e.push_back(VornMenuElement::item(title("Zoom Out", "Uzaklaştır"), "-", M::command, serviceSelected(), {},
                                          false, [&page] { page.adjustZoomActive(-zoomStep); }));
        e.push_back(VornMenuElement::item(title("Actual Size", "Gerçek Boyut"), "0", M::command, serviceSelected(), {},
                                          false, [&page] { page.resetZoomActive(); }));
        e.push_back(VornMenuElement::divider());
        // The title follows the state at each reading: with a secondary service shown it offers to
        // close the split, otherwise to open one. The action is the same toggle for both.
        e.push_back(VornMenuElement::item(
            [split, listing] {
                return split.state.secondaryService()
                           ? vornText("Close Side-by-Side Split View", "Yan Yana Görünümü Kapat",
                                      listing.settings.language.get())
                           : vornText("Open Side-by-Side Split View", "Yan Yana İkili Görünümü Aç",
                                      listing.settings.language.get());
            },
            "\\", M::command | M::shift, moreThanOneService(), {}, false,
            [split] { split.actions.toggleSplitView(); }));
        // Shares its key with the split view above; the shift modifier alone tells the two
        // shortcuts apart.
        e.push_back(VornMenuElement::item(title("Toggle Compact Sidebar", "Kompakt Kenar Çubuğu"), "\\", M::command,
                                          inOpenWindow(), {}, false,
                                          [panels] { panels.actions.toggleCompactSidebar(); }));
        e.push_back(VornMenuElement::divider());
        // The current language is read from the same listing that `title()` uses, while a choice
        // goes out through the settings' actions.
        e.push_back(VornMenuElement::languageSubmenu(
            [listing] { return listing.settings.language.get(); },
            [settings](const VornLanguageSelection& language) { settings.actions.setLanguage(language); }));
        return VornCustomMenu(title("View", "Görünüm"), std::move(e));
    }
};

}  // namespace

// `workspace` is copied into the builder, so the `Needs` object may be a temporary; what its
// references name may not. `openWindow` must hold a callable. The custom menus are appended as
// Services, then View, and the vector keeps that order.
KavoMainMenuModel KavoMainMenuModel::build(const Needs& workspace, std::function<void()> openWindow) {
    // The closures refer to the workspace and to copies of `openWindow`, never to the builder.
    const MenuBuilder builder{workspace, std::move(openWindow)};
    KavoMainMenuModel model;
    model.fileItems = builder.fileItems();
    model.customMenus.push_back(builder.servicesMenu());
    model.customMenus.push_back(builder.viewMenu());
    return model;
}

}  // namespace vorn
