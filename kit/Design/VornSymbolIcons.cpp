/*
 * Looks a symbol name up in a fixed table and returns the icon name listed for it, or a stand-by
 * icon when it has no row. The table is the only state, is never changed after it is built, and is
 * shared by all callers.
 */
#include "kit/Design/VornSymbolIcons.hpp"

#include <unordered_map>

namespace vorn {

// Takes the name exactly as written, with case, dots and suffixes counting. "xmark" and
// "xmark.circle.fill" therefore each need a row, though both give "window-close-symbolic", while
// "moon" without ".fill" has none and gets the fallback.
std::string vornSymbolIconName(const std::string& symbolName) {
    // Static, so the map is built on the first call and reused by later ones; C++ makes that first
    // initialization happen once even when threads meet here. Several symbols may share an icon,
    // as the three moon names do, but a symbol should have one row: of two with the same key the
    // map keeps just one.
    static const std::unordered_map<std::string, std::string> icons{
        {"globe", "web-browser-symbolic"},
        {"safari", "web-browser-symbolic"},
        {"plus.circle.fill", "list-add-symbolic"},
        {"lock.shield.fill", "changes-prevent-symbolic"},
        {"touchid", "dialog-password-symbolic"},
        {"sidebar.left", "sidebar-show-symbolic"},
        {"arrow.left.to.line.compact", "go-first-symbolic"},
        {"moon.fill", "weather-clear-night-symbolic"},
        {"moon.zzz.fill", "weather-clear-night-symbolic"},
        {"speaker.slash.fill", "audio-volume-muted-symbolic"},
        {"arrow.clockwise", "view-refresh-symbolic"},
        {"arrow.counterclockwise.circle.fill", "edit-undo-symbolic"},
        {"arrow.left.arrow.right", "object-flip-horizontal-symbolic"},
        {"xmark", "window-close-symbolic"},
        {"xmark.circle.fill", "window-close-symbolic"},
        {"wifi.exclamationmark", "network-error-symbolic"},
        {"bolt.fill", "thunderbolt-symbolic"},
        {"slider.horizontal.3", "preferences-system-symbolic"},
        {"magnifyingglass", "system-search-symbolic"},
        {"chevron.up", "go-up-symbolic"},
        {"chevron.down", "go-down-symbolic"},
        {"hand.raised.fill", "dialog-warning-symbolic"},
        {"hand.point.up.left.fill", "input-mouse-symbolic"},
        {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
        {"checkmark.circle.fill", "emblem-ok-symbolic"},
        {"circle", "radio-symbolic"},
        {"cpu", "computer-symbolic"},
        {"person.2.badge.key.fill", "system-users-symbolic"},
        {"tray.2.fill", "mail-inbox-symbolic"},
        {"sparkles", "starred-symbolic"},
        {"trash.fill", "user-trash-symbolic"},
        {"square.grid.2x2", "view-app-grid-symbolic"},
        {"rectangle.split.2x1", "view-dual-symbolic"},
        {"rectangle.split.2x1.fill", "view-dual-symbolic"},
        {"moon.stars.fill", "weather-clear-night-symbolic"},
        {"bell.fill", "preferences-system-notifications-symbolic"},
        {"bell.slash.fill", "notifications-disabled-symbolic"},
        {"message.fill", "chat-message-new-symbolic"},
        {"paperplane.fill", "mail-send-symbolic"},
        {"bolt.horizontal.circle.fill", "chat-message-new-symbolic"},
        {"bubble.left.and.text.bubble.right.fill", "chat-message-new-symbolic"},
        {"bubble.left.and.bubble.right.fill", "chat-message-new-symbolic"},
        {"ellipsis.message.fill", "chat-message-new-symbolic"},
        {"text.bubble.fill", "chat-message-new-symbolic"},
        {"hexagon.fill", "network-workgroup-symbolic"},
        {"number.square.fill", "network-workgroup-symbolic"},
        {"headphones.circle.fill", "audio-headphones-symbolic"},
        {"person.3.fill", "system-users-symbolic"},
        {"shield.lefthalf.filled.badge.checkmark", "channel-secure-symbolic"},
        {"flame.fill", "starred-symbolic"},
        {"camera.circle.fill", "camera-photo-symbolic"},
        {"at.circle.fill", "mail-unread-symbolic"},
        {"briefcase.fill", "x-office-document-symbolic"},
        {"sparkles.tv.fill", "video-x-generic-symbolic"},
        {"envelope.fill", "mail-unread-symbolic"},
        {"tray.full.fill", "mail-inbox-symbolic"},
        {"doc.text.fill", "x-office-document-symbolic"},
    };
    // Searched with `find` because `operator[]` would add an empty entry for an unknown name, and
    // does not compile on a const map.
    const auto it = icons.find(symbolName);
    // The fallback is also the icon of "globe" and "safari", so a caller cannot tell from the
    // result whether the name was listed.
    return it != icons.end() ? it->second : "web-browser-symbolic";
}

}  // namespace vorn
