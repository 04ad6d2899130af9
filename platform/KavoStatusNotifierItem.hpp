#pragma once

#include "app/Interfaces/KavoTrayItem.hpp"

#include <memory>

namespace vorn {

// The tray item as a StatusNotifierItem on the session bus, announced to the
// org.kde.StatusNotifierWatcher, with its menu served through libdbusmenu-glib. The menu library
// always exports on the process's shared session connection, so the item uses that one too.
// Whether a host shows items is followed at run time: the watcher coming and going, its host
// signals and property changes, and hosts' bus names leaving (some watchers announce nothing then).
// Changes are announced only while a watcher is there, and a drawn image is drawn when first read.
class KavoStatusNotifierItem final : public KavoTrayItem {
public:
    static constexpr const char* objectPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/StatusNotifierItem/Menu";

    KavoStatusNotifierItem();
    ~KavoStatusNotifierItem() override;
    KavoStatusNotifierItem(const KavoStatusNotifierItem&) = delete;
    KavoStatusNotifierItem& operator=(const KavoStatusNotifierItem&) = delete;

    void install() override;
    void remove() override;
    bool isInstalled() const override;
    void setAppearance(const KavoTrayItemAppearance& appearance) override;
    void setMenu(std::vector<KavoTrayMenuEntry> entries) override;
    void setActivationHandler(ActivationHandler handler) override;
    bool isHostAvailable() const override;
    std::unique_ptr<KavoObservation> observeHostAvailability(std::function<void(bool available)> handler) override;

    // The item's well-known name while installed, empty otherwise.
    std::string busName() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vorn
