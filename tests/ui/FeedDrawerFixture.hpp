#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <vector>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "ui/MainViewWindow.hpp"

namespace vorn::test::workspace {

// The `index`th newest item of a test feed, from `from`, seven minutes apart: "Message <index>",
// unread, with a body the caller may change.
inline KavoNotificationItem feedItem(const KavoServiceInstance& from, int index,
                                     std::chrono::system_clock::time_point now) {
    KavoNotificationItem item;
    item.id = VornUUID::random();
    item.serviceID = from.id;
    item.serviceName = from.name;
    item.serviceAccentHex = from.accentHex;
    item.serviceSymbolName = from.symbolName;
    item.title = "Message " + std::to_string(index);
    item.body = "Hello there";
    item.timestamp = now - std::chrono::minutes(7 * index);
    return item;
}

// The main view in a window with the feed drawer open on a given feed, from services A, B and C or others.
class FeedDrawerFixture : public WorkspaceFixture {
protected:
    // `items` items, newest first, in turn from A, B and C, each as `adjust` leaves it.
    void openOn(int items, const std::function<void(KavoNotificationItem&, int)>& adjust = {}) {
        std::vector<KavoNotificationItem> feed;
        const auto now = clock.now();
        for (int i = 0; i < items; ++i) {
            feed.push_back(feedItem(i % 3 == 0 ? a : i % 3 == 1 ? b : c, i, now));
            if (adjust) adjust(feed.back(), i);
        }
        openWith({a, b, c}, feed);
    }

    // The main view on `services`, its feed drawer open on `feed`.
    void openWith(const std::vector<KavoServiceInstance>& services, const std::vector<KavoNotificationItem>& feed) {
        store->saveNotificationFeed(feed);
        saveServices(services);
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        settings.rightPanelMode = KavoRightPanelMode::feed;
        saveSettings(settings);
        make();
        ASSERT_TRUE(shown.show(*vm, scheduler));
        root = shown.root;
    }

    KavoUnifiedFeedDrawerView& drawer() { return *root->rightDrawer().feedView(); }

    MainViewWindow shown;
    KavoMainView* root = nullptr;
};

}  // namespace vorn::test::workspace
