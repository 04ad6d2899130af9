#pragma once

#include <optional>
#include <string>
#include <variant>

namespace vorn {

// One page bridge message as the host reads it, already validated and cleaned.
struct KavoBridgeTitleMessage {
    std::string title;
    // Absent when the page sent no text address: the host then takes the web view's own.
    std::optional<std::string> url;
    bool operator==(const KavoBridgeTitleMessage&) const = default;
};

struct KavoBridgeAppBadgeMessage {
    int count = 0;
    bool hasFlag = false;
    bool operator==(const KavoBridgeAppBadgeMessage&) const = default;
};

struct KavoBridgeAudioStateMessage {
    bool playing = false;
    bool operator==(const KavoBridgeAudioStateMessage&) const = default;
};

struct KavoBridgeNotificationMessage {
    std::string title;
    std::string body;
    std::optional<std::string> tag;
    bool silent = false;
    bool operator==(const KavoBridgeNotificationMessage&) const = default;
};

// The page's first paint with content in it.
struct KavoBridgeFirstPaintMessage {
    bool operator==(const KavoBridgeFirstPaintMessage&) const = default;
};

using KavoBridgeMessage = std::variant<KavoBridgeTitleMessage, KavoBridgeAppBadgeMessage, KavoBridgeAudioStateMessage,
                                       KavoBridgeNotificationMessage, KavoBridgeFirstPaintMessage>;

}  // namespace vorn
