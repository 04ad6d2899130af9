/*
 * Builds a service's menu as four sections: lifecycle, switches, order and management. Titles are
 * settled while building, from the service, the `resident` flag and the settings, whereas the
 * closures run later, when an entry is chosen. For that they hold the id or the service by value,
 * so the menu may outlive both arguments, but not the workspace objects that the captured
 * references lead to.
 */
#include "app/ViewState/KavoServiceContextMenu.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

std::vector<KavoServiceContextMenu::Section> KavoServiceContextMenu::build(const KavoServiceMenuNeeds& workspace,
                                                                           const KavoServiceInstance& service,
                                                                           bool resident) {
    const auto id = service.id;
    const auto listing = workspace.listing;
    // These locals are references, so a closure that captures `&page` binds to the object itself
    // and stays valid after `build` returns.
    auto& page = workspace.page;
    auto& sleep = workspace.sleep;
    auto& actions = workspace.actions;
    auto& reordering = workspace.reordering;
    const auto split = workspace.split;
    auto text = [listing](std::string_view english, std::string_view turkish) {
        return vornText(english, turkish, listing.settings.language.get());
    };

    Section lifecycle;
    if (resident) {
        lifecycle.push_back(
            {"sleep", text("Put to Sleep (0% CPU)", "Uyut (%0 CPU)"), [&sleep, id] { sleep.sleepService(id); }});
        lifecycle.push_back({"reload", text("Reload", "Yenile"), [listing, &page, id] {
                                 // `reloadActive` takes no service and acts on the active page, so
                                 // this service has to be selected first; in the other order the
                                 // page active before would be reloaded.
                                 listing.choosing.selectService(id, true);
                                 page.reloadActive(false);
                             }});
    } else {
        // Waking has no command of its own: it is the same selection as in the reload entry, so
        // the woken service also becomes the selected one.
        lifecycle.push_back(
            {"wake", text("Wake Up", "Uyandır"), [listing, id] { listing.choosing.selectService(id, true); }});
    }
    // A split needs a second service to stand beside the first, so with a single service the entry
    // is left out.
    if (listing.serviceList.services.get().size() >= 2) {
        lifecycle.push_back({"split",
                             split.state.secondaryServiceID.get() == id
                                 ? text("Close Split View", "Yan Ekrandan Kapat")
                                 : text("Open in Split View", "Yan Ekranda Aç (Split View)"),
                             // The second pane may have changed since the menu was made.
                             [split, id] {
                                 if (split.state.secondaryServiceID.get() == id)
                                     split.actions.closeSplitView();
                                 else
                                     split.actions.openInSplitView(id);
                             }});
    }

    // Each title names what choosing the entry leads to, the opposite of the current value: a
    // muted service gets "Unmute Audio". The closures pass only the id and no wanted value, so
    // they flip whatever holds when they run.
    Section switches{
        {"keep-awake",
         service.keepAwake ? text("Allow Auto-Sleep", "Otomatik Uyutmaya İzin Ver")
                           : text("Pin Keep-Awake", "Asla Uyutma (Sabitle)"),
         [&actions, id] { actions.toggleKeepAwake(id); }},
        {"mute", service.isMuted ? text("Unmute Audio", "Sesi Aç") : text("Mute Audio", "Sesi Kapat"),
         [&actions, id] { actions.toggleMute(id); }},
        {"notifications",
         service.notificationsEnabled ? text("Pause Notifications", "Bildirimleri Duraklat")
                                      : text("Enable Notifications", "Bildirimleri Aç"),
         [&actions, id] { actions.toggleNotifications(id); }},
    };
    // The number is an offset in the list, -1 towards the start and +1 towards the end. The first
    // and last service get both entries too, so the ends are left to `move`.
    Section order{
        {"move-up", text("Move Up", "Yukarı Taşı"), [&reordering, id] { reordering.move(id, -1); }},
        {"move-down", text("Move Down", "Aşağı Taşı"), [&reordering, id] { reordering.move(id, +1); }},
    };
    // Editing captures the whole service, so the sheet opens with the values from when the menu
    // was built; the other two entries need only the id.
    Section manage{
        {"edit", text("Edit Service…", "Servisi Düzenle…"),
         [&sheets = workspace.sheets, service] { sheets.editService(service); }},
        {"reset-session", text("Reset Session & Cookies", "Oturumu & Çerezleri Sıfırla"),
         [&actions, id] { actions.clearSession(id); }},
        {"remove", text("Remove Service", "Servisi Kaldır"), [&actions, id] { actions.removeService(id); }},
    };
    return {std::move(lifecycle), std::move(switches), std::move(order), std::move(manage)};
}

}  // namespace vorn
