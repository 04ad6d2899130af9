#include "app/ViewState/KavoMainMenuModel.hpp"

#include <string>

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

using M = VornKeyModifiers;

constexpr double zoomStep = 0.1;

struct MenuBuilder {
    KavoWorkspaceViewModel& vm;
    std::function<void()> openWindow;

    VornMenuTitle title(std::string en, std::string tr) const {
        return [&vm = vm, en = std::move(en), tr = std::move(tr)] { return vornText(en, tr, vm.language().get()); };
    }
    VornMenuCheck serviceSelected() const {
        return [&vm = vm] { return vm.selectedService().has_value(); };
    }
    VornMenuCheck moreThanOneService() const {
        return [&vm = vm] { return vm.services().get().size() > 1; };
    }
    // Opens the window first, then acts.
    std::function<void()> inWindow(std::function<void()> action) const {
        return [open = openWindow, action = std::move(action)] {
            open();
            action();
        };
    }

    VornCustomMenu servicesMenu() const {
        auto& model = vm;
        std::vector<VornMenuElement> e;
        e.push_back(VornMenuElement::item(title("Add Service…", "Yeni Servis Ekle…"), "n", M::command, {}, {}, false,
                                          inWindow([&model] { model.showCatalog(); })));
        e.push_back(VornMenuElement::item(title("Quick Switcher…", "Hızlı Geçiş…"), "k", M::command, {}, {}, false,
                                          inWindow([&model] { model.toggleQuickSwitcher(); })));
        e.push_back(VornMenuElement::item(title("Find in Page…", "Sayfada Ara…"), "f", M::command, serviceSelected(),
                                          {}, false, inWindow([&model] { model.openFindBar(); })));
        e.push_back(VornMenuElement::divider());
        e.push_back(VornMenuElement::item(title("Reload Active Service", "Aktif Servisi Yenile"), "r", M::command,
                                          serviceSelected(), {}, false, [&model] { model.reloadActive(false); }));
        e.push_back(VornMenuElement::item(title("Hard Reload (Ignore Cache)", "Önbelleksiz Yenile"), "r",
                                          M::command | M::shift, serviceSelected(), {}, false,
                                          [&model] { model.reloadActive(true); }));
        e.push_back(VornMenuElement::item(title("Copy Active Service Link", "Aktif Servis Linkini Kopyala"), "c",
                                          M::command | M::shift, serviceSelected(), {}, false,
                                          [&model] { model.copyActiveURL(); }));
        e.push_back(VornMenuElement::item(
            title("Back", "Geri"), "[", M::command, [&model] { return model.selectedRuntimeState().canGoBack; }, {},
            false, [&model] { model.goBackActive(); }));
        e.push_back(VornMenuElement::item(
            title("Forward", "İleri"), "]", M::command, [&model] { return model.selectedRuntimeState().canGoForward; },
            {}, false, [&model] { model.goForwardActive(); }));
        e.push_back(VornMenuElement::divider());
        e.push_back(VornMenuElement::item(title("Sleep Inactive Services", "Pasif Servisleri Uyut"), "s",
                                          M::command | M::shift, {}, {}, false,
                                          [&model] { model.sleepInactiveServices(false); }));
        e.push_back(VornMenuElement::item(
            [&model] {
                const bool on = model.settings().get().doNotDisturb;
                return on ? vornText("Turn Off Do Not Disturb", "Rahatsız Etmeyi Kapat", model.language().get())
                          : vornText("Turn On Do Not Disturb", "Rahatsız Etmeyi Aç", model.language().get());
            },
            "d", M::command | M::shift, {}, {}, false, [&model] { model.toggleDoNotDisturb(std::nullopt); }));
        e.push_back(
            VornMenuElement::item(title("Toggle Unified Notification Feed", "Birleşik Bildirim Akışını Aç/Kapat"), "u",
                                  M::command | M::shift, {}, {}, false, [&model] { model.toggleFeedDrawer(); }));
        e.push_back(VornMenuElement::item(title("Toggle AI Assistant Chat", "AI Sohbet Asistanını Aç/Kapat"), "a",
                                          M::command | M::shift, {}, {}, false,
                                          inWindow([&model] { model.toggleAIChatPanel(); })));
        e.push_back(VornMenuElement::item(title("Privacy Lock", "Gizlilik Kilidi"), "l", M::command | M::shift, {}, {},
                                          false, inWindow([&model] { model.lockPrivacy(); })));
        e.push_back(VornMenuElement::item(title("Previous Service", "Önceki Servis"), vornUpArrowKey,
                                          M::command | M::option, moreThanOneService(), {}, false,
                                          inWindow([&model] { model.selectAdjacentService(-1); })));
        e.push_back(VornMenuElement::item(title("Next Service", "Sonraki Servis"), vornDownArrowKey,
                                          M::command | M::option, moreThanOneService(), {}, false,
                                          inWindow([&model] { model.selectAdjacentService(1); })));
        e.push_back(VornMenuElement::divider());
        for (std::size_t n = 1; n <= 9; ++n) {
            auto exists = [&model, n] { return n <= model.services().get().size(); };
            e.push_back(VornMenuElement::item(
                [&model, n] {
                    const auto& services = model.services().get();
                    if (n <= services.size()) return services[n - 1].name;
                    const auto number = std::to_string(n);
                    return vornText("Service " + number, "Servis " + number, model.language().get());
                },
                std::to_string(n), M::command, exists, [exists] { return !exists(); }, false, inWindow([&model, n] {
                    const auto& services = model.services().get();
                    if (n <= services.size()) model.selectService(services[n - 1].id, true);
                })));
        }
        return VornCustomMenu(title("Services", "Servisler"), std::move(e));
    }

    std::vector<VornMenuElement> fileItems() const {
        auto& model = vm;
        std::vector<VornMenuElement> e;
        e.push_back(VornMenuElement::item(
            title("Export Service List (JSON)…", "Servis Listesini Dışa Aktar (JSON)…"), "", M::command,
            [&model] { return !model.services().get().empty(); }, {}, false,
            inWindow([&model] { model.presentExportServicesPanel(); })));
        e.push_back(VornMenuElement::item(title("Import Service List (JSON)…", "Servis Listesini İçe Aktar (JSON)…"),
                                          "", M::command, {}, {}, false,
                                          inWindow([&model] { model.presentImportServicesPanel(); })));
        return e;
    }

    VornCustomMenu viewMenu() const {
        auto& model = vm;
        std::vector<VornMenuElement> e;
        e.push_back(VornMenuElement::item(title("Zoom In", "Yakınlaştır"), "+", M::command, serviceSelected(), {},
                                          false, [&model] { model.adjustZoomActive(zoomStep); }));
        e.push_back(VornMenuElement::item(title("Zoom Out", "Uzaklaştır"), "-", M::command, serviceSelected(), {},
                                          false, [&model] { model.adjustZoomActive(-zoomStep); }));
        e.push_back(VornMenuElement::item(title("Actual Size", "Gerçek Boyut"), "0", M::command, serviceSelected(), {},
                                          false, [&model] { model.resetZoomActive(); }));
        e.push_back(VornMenuElement::divider());
        e.push_back(VornMenuElement::item(
            [&model] {
                return model.secondaryService() ? vornText("Close Side-by-Side Split View", "Yan Yana Görünümü Kapat",
                                                           model.language().get())
                                                : vornText("Open Side-by-Side Split View", "Yan Yana İkili Görünümü Aç",
                                                           model.language().get());
            },
            "\\", M::command | M::shift, moreThanOneService(), {}, false, [&model] { model.toggleSplitView(); }));
        e.push_back(VornMenuElement::item(title("Toggle Compact Sidebar", "Kompakt Kenar Çubuğu"), "\\", M::command, {},
                                          {}, false, [&model] { model.toggleCompactSidebar(); }));
        e.push_back(VornMenuElement::divider());
        e.push_back(VornMenuElement::languageSubmenu([&model] { return model.language().get(); },
                                                     [&model](VornLanguage language) { model.setLanguage(language); }));
        return VornCustomMenu(title("View", "Görünüm"), std::move(e));
    }
};

}  // namespace

KavoMainMenuModel KavoMainMenuModel::build(KavoWorkspaceViewModel& viewModel, std::function<void()> openWindow) {
    // The closures refer to the view model and to copies of `openWindow`, never to the builder.
    const MenuBuilder builder{viewModel, std::move(openWindow)};
    KavoMainMenuModel model;
    model.fileItems = builder.fileItems();
    model.customMenus.push_back(builder.servicesMenu());
    model.customMenus.push_back(builder.viewMenu());
    return model;
}

}  // namespace vorn
