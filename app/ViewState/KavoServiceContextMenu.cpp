#include "app/ViewState/KavoServiceContextMenu.hpp"

#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

std::vector<KavoServiceContextMenu::Section> KavoServiceContextMenu::build(KavoWorkspaceViewModel& vm,
                                                                           const KavoServiceInstance& service,
                                                                           bool resident) {
    const auto id = service.id;
    auto text = [&vm](std::string_view english, std::string_view turkish) {
        return vm.localizedText(english, turkish);
    };

    Section lifecycle;
    if (resident) {
        lifecycle.push_back(
            {"sleep", text("Put to Sleep (0% CPU)", "Uyut (%0 CPU)"), [&vm, id] { vm.sleepService(id); }});
        lifecycle.push_back({"reload", text("Reload", "Yenile"), [&vm, id] {
                                 vm.selectService(id, true);
                                 vm.reloadActive(false);
                             }});
    } else {
        lifecycle.push_back({"wake", text("Wake Up", "Uyandır"), [&vm, id] { vm.selectService(id, true); }});
    }
    if (vm.services().get().size() >= 2) {
        lifecycle.push_back({"split",
                             vm.secondaryServiceID().get() == id
                                 ? text("Close Split View", "Yan Ekrandan Kapat")
                                 : text("Open in Split View", "Yan Ekranda Aç (Split View)"),
                             // The second pane may have changed since the menu was made.
                             [&vm, id] {
                                 if (vm.secondaryServiceID().get() == id)
                                     vm.closeSplitView();
                                 else
                                     vm.openInSplitView(id);
                             }});
    }

    Section switches{
        {"keep-awake",
         service.keepAwake ? text("Allow Auto-Sleep", "Otomatik Uyutmaya İzin Ver")
                           : text("Pin Keep-Awake", "Asla Uyutma (Sabitle)"),
         [&vm, id] { vm.toggleKeepAwake(id); }},
        {"mute", service.isMuted ? text("Unmute Audio", "Sesi Aç") : text("Mute Audio", "Sesi Kapat"),
         [&vm, id] { vm.toggleMute(id); }},
        {"notifications",
         service.notificationsEnabled ? text("Pause Notifications", "Bildirimleri Duraklat")
                                      : text("Enable Notifications", "Bildirimleri Aç"),
         [&vm, id] { vm.toggleNotifications(id); }},
    };
    Section order{
        {"move-up", text("Move Up", "Yukarı Taşı"), [&vm, id] { vm.moveService(id, -1); }},
        {"move-down", text("Move Down", "Aşağı Taşı"), [&vm, id] { vm.moveService(id, +1); }},
    };
    Section manage{
        {"edit", text("Edit Service…", "Servisi Düzenle…"), [&vm, service] { vm.editService(service); }},
        {"reset-session", text("Reset Session & Cookies", "Oturumu & Çerezleri Sıfırla"),
         [&vm, id] { vm.clearSession(id); }},
        {"remove", text("Remove Service", "Servisi Kaldır"), [&vm, id] { vm.removeService(id); }},
    };
    return {std::move(lifecycle), std::move(switches), std::move(order), std::move(manage)};
}

}  // namespace vorn
