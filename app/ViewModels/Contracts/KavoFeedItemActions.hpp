#pragma once

#include "core/Models/KavoNotificationItem.hpp"

namespace vorn {

// What a feed item opens: its service, and the assistant drafting a reply. The workspace's
// `KavoFeedCommands` implements it.
class KavoFeedItemActions {
public:
    virtual ~KavoFeedItemActions() = default;

    // Marks the item read, selects and wakes its service and asks for the window.
    virtual void jumpToNotification(KavoNotificationItem item) = 0;
    // As jumping to it, then asks the assistant for a reply.
    virtual void draftReplyWithAI(KavoNotificationItem item) = 0;
};

}  // namespace vorn
