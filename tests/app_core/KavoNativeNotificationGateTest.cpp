/*
 * Checks when a page's notification is passed on to the desktop and what it then contains. The
 * gate's decide() weighs the service, the settings and a snapshot of what is on screen, and
 * returns a delivery or nothing. The fixture holds the service and the settings; a test changes
 * those, builds the snapshot with situation() and calls decide() through the helper. One test
 * covers whether anything is posted, the other its title, body, sound and dock bounce.
 */
#include "app/ViewModels/Models/KavoNativeNotificationGate.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using vorn::KavoNativeNotificationGate;

// One row of the table: four facts about the screen, two switches, then whether a notification is
// expected. The name is printed on failure, because the flags alone would not tell the rows apart.
struct GateCase {
    const char* name;
    bool active;
    bool selected;
    bool secondary;
    bool locked;
    bool doNotDisturb;
    bool notificationsOn;
    bool posted;
};

class KavoNativeNotificationGateTest : public ::testing::Test {
protected:
    KavoNativeNotificationGateTest() {
        service.id = vorn::VornUUID::random();
        service.name = "Slack";
    }
    KavoNativeNotificationGate::Situation situation(bool active, bool selected, bool secondary, bool locked) const {
        KavoNativeNotificationGate::Situation s;
        s.applicationActive = active;
        // When the service is not selected, another random id is, so the case means that a
        // different service is on screen and not that nothing is selected.
        if (selected)
            s.selectedServiceID = service.id;
        else
            s.selectedServiceID = vorn::VornUUID::random();
        if (secondary) s.secondaryServiceID = service.id;
        s.privacyLocked = locked;
        return s;
    }
    // Fixes what the tests do not vary: the body, the text that replaces it when previews are
    // hidden, and the language.
    std::optional<KavoNativeNotificationGate::Delivery> decide(const std::string& title, bool silent,
                                                               const KavoNativeNotificationGate::Situation& s) {
        return KavoNativeNotificationGate::decide(service, title, "hello there", silent, settings, s,
                                                  "New message received", vorn::VornLanguage::en);
    }
    vorn::KavoServiceInstance service;
    vorn::KavoSettings settings;
};

TEST_F(KavoNativeNotificationGateTest, PostsOnlyWhenTheUserIsNotAlreadyLookingAndNothingSilencesIt) {
    // Being visible in either pane of the active application holds the notification back, but the
    // lock covers the page, so it is posted again. Do-not-disturb and the service's own switch
    // come before all of this: with the lock on and do-not-disturb on, nothing is posted.
    const GateCase cases[] = {
        {"inactive, selected", false, true, false, false, false, true, true},
        {"active, selected", true, true, false, false, false, true, false},
        {"active, selected, locked", true, true, false, true, false, true, true},
        {"active, second pane", true, false, true, false, false, true, false},
        {"active, second pane, locked", true, false, true, true, false, true, true},
        {"active, not shown", true, false, false, false, false, true, true},
        {"do not disturb", false, false, false, false, true, true, false},
        {"do not disturb beats the lock", true, true, false, true, true, true, false},
        {"service notifications off", false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Both switches are written for every row, so nothing carries over from the row before.
        settings.doNotDisturb = c.doNotDisturb;
        service.notificationsEnabled = c.notificationsOn;
        auto delivery = decide("Alice", false, situation(c.active, c.selected, c.secondary, c.locked));
        EXPECT_EQ(delivery.has_value(), c.posted) << c.name;
    }
}

TEST_F(KavoNativeNotificationGateTest, ContentFollowsPreviewsSoundAndBounceSettings) {
    // The starting point with default settings. The changes further down add up: once muted and
    // with previews hidden, the service stays so until the end of the test.
    auto delivery = decide("Alice", false, situation(false, false, false, false));
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->notification.title, "Slack · Alice");
    EXPECT_EQ(delivery->notification.body, "hello there");
    EXPECT_TRUE(delivery->notification.playsSound);
    EXPECT_EQ(delivery->notification.serviceID, service.id.toString());
    EXPECT_FALSE(delivery->bounceDock);

    // An empty title leaves the service name alone, without the separating dot.
    EXPECT_EQ(decide("", false, situation(false, false, false, false))->notification.title, "Slack");
    EXPECT_FALSE(decide("Alice", true, situation(false, false, false, false))->notification.playsSound);
    // Muting takes away the sound, as the page's own silent flag does, but the notification is
    // still delivered.
    service.isMuted = true;
    EXPECT_FALSE(decide("Alice", false, situation(false, false, false, false))->notification.playsSound);

    settings.hideNotificationPreviews = true;
    delivery = decide("Alice", false, situation(false, false, false, false));
    // Hidden previews drop the sender as well as the body: "Slack · Alice" becomes "Slack".
    EXPECT_EQ(delivery->notification.title, "Slack");
    EXPECT_EQ(delivery->notification.body, "New message received");

    settings.bounceDockOnMessage = true;
    EXPECT_TRUE(decide("Alice", false, situation(false, false, false, false))->bounceDock);
    // The application is active but shows another service, so the notification is still posted
    // while the dock stays still.
    EXPECT_FALSE(decide("Alice", false, situation(true, false, false, false))->bounceDock);
}

}  // namespace
