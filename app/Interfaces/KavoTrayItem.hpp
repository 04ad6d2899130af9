#pragma once

#include "app/Interfaces/KavoObservation.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// One size of the tray item's image: width × height pixels of 32-bit ARGB, four bytes each in
// the order alpha, red, green, blue, not premultiplied.
struct KavoTrayIconPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;

    bool operator==(const KavoTrayIconPixmap&) const = default;
};

// An image drawn by the application. Its pixels are made only when a host asks for them: counts
// change far more often than hosts look, and often no host is there at all. `name` tells one
// image from another; two with the same name are the same image.
struct KavoTrayDrawnIcon {
    std::string name;
    std::function<std::vector<KavoTrayIconPixmap>()> draw;

    bool operator==(const KavoTrayDrawnIcon& other) const { return name == other.name; }
};

// What the tray shows. A themed icon name wins with most hosts, so it stays empty while a drawn
// image must be seen (a count).
struct KavoTrayItemAppearance {
    std::string iconName;
    std::optional<KavoTrayDrawnIcon> drawnIcon;
    std::string title;
    std::string tooltip;
    bool needsAttention = false;

    bool operator==(const KavoTrayItemAppearance&) const = default;
};

// One entry of the item's menu: a separator, or a labelled action.
struct KavoTrayMenuEntry {
    std::string label;
    std::function<void()> action;
    // Key names as the menu protocol spells them, for example {"Control", "q"}; empty for none.
    std::vector<std::string> shortcut;

    bool isSeparator() const { return !action; }
};

// The application's item in the desktop's tray, with a menu for a secondary click. The item may
// exist while no tray host shows it; callers that would hide the window into the tray ask first.
class KavoTrayItem {
public:
    using ActivationHandler = std::function<void(int x, int y)>;

    virtual ~KavoTrayItem() = default;

    // Puts the item up and announces it to the tray; nothing when it is up already.
    virtual void install() = 0;
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
    virtual void setAppearance(const KavoTrayItemAppearance& appearance) = 0;
    // Replaces the whole menu.
    virtual void setMenu(std::vector<KavoTrayMenuEntry> entries) = 0;
    // A primary click on the item, on the main loop, with the screen position the host reports
    // (some hosts report none and send 0, 0).
    virtual void setActivationHandler(ActivationHandler handler) = 0;

    // Whether a tray host is there to show the item.
    virtual bool isHostAvailable() const = 0;
    // `handler` runs on the main loop with the new answer whenever it changes.
    [[nodiscard]] virtual std::unique_ptr<KavoObservation> observeHostAvailability(
        std::function<void(bool available)> handler) = 0;
};

}  // namespace vorn
