/*
 * Checks that the stored record types can read back the JSON they write. The test fills in one
 * value of each type and hands it to expectReadAndWriteAgree together with the type's fromJSON.
 * The service built by the helper is used both alone and inside the backup envelope, and nothing
 * here touches a file.
 */
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceTemplate.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "support/unit/JsonRecordAgreement.hpp"

#include <gtest/gtest.h>

#include <chrono>

using namespace vorn;
using namespace std::chrono_literals;
using nlohmann::json;
using vorn::test::expectReadAndWriteAgree;

namespace {

// Ten hours and 15 seconds into 1 March 2026, in whole seconds because the stored form of a date
// has no fraction; a finer time would not come back equal.
const std::chrono::system_clock::time_point when = std::chrono::sys_days{std::chrono::March / 1 / 2026} + 10h + 15s;

// The values are given by position, so they must stay in the order in which the fields are
// declared: the neighbouring flags share a type, and a swap would compile without a word. The two
// ids differ in their last digit, so mixing them up on reading would show.
KavoServiceInstance service(std::int64_t orderIndex) {
    return {*VornUUID::parse("A1B2C3D4-0000-4000-8000-00000000000A"),
            "slack",
            "Team",
            "https://team.example.invalid/",
            *VornUUID::parse("A1B2C3D4-0000-4000-8000-00000000000B"),
            0x112233,
            "bubble",
            "TM",
            KavoServiceCategory::teamWork,
            "Work",
            true,
            true,
            false,
            false,
            1.25,
            KavoUserAgentMode::custom,
            "Agent/1.0",
            true,
            "body { color: red; }",
            orderIndex,
            when};
}

}  // namespace

TEST(KavoRecordAgreement, TheStoredRecordsReadWhatTheyWrite) {
    // The item's own id and the service's end in 1 and 2, so a reader that took one for the other
    // would be noticed.
    expectReadAndWriteAgree(KavoNotificationItem{*VornUUID::parse("A1B2C3D4-0000-4000-8000-000000000001"),
                                                 *VornUUID::parse("A1B2C3D4-0000-4000-8000-000000000002"), "Team",
                                                 0x112233, "bubble", "Ada", "Lunch?", "thread-1", when, true},
                            [](const json& j) { return KavoNotificationItem::fromJSON(j); });
    expectReadAndWriteAgree(KavoServiceTemplate{"team",
                                                "Team",
                                                "TM",
                                                KavoServiceCategory::teamWork,
                                                "https://team.example.invalid/",
                                                {"example.invalid", "cdn.invalid"},
                                                0x112233,
                                                "bubble",
                                                KavoUserAgentMode::chromeDesktop,
                                                true,
                                                "Team chat",
                                                "Ekip sohbeti"},
                            [](const json& j) { return KavoServiceTemplate::fromJSON(j); });
    expectReadAndWriteAgree(service(3), [](const json& j) { return KavoServiceInstance::fromJSON(j); });

    // These fields are set by name, so their order does not matter here. A new setting has to be
    // added by hand, or it is checked with its default value alone.
    KavoSettings settings;
    settings.autoHibernateMinutes = 30;
    settings.lazyLoadOnLaunch = false;
    settings.doNotDisturb = true;
    settings.coloredDockBadges = false;
    settings.bounceDockOnMessage = true;
    settings.globalHotkeyEnabled = false;
    settings.hideNotificationPreviews = true;
    settings.blurWhenInactive = true;
    settings.privacyLockEnabled = true;
    settings.showMenuBarIcon = false;
    settings.hideDockIcon = true;
    settings.showUnifiedFeedDrawer = false;
    settings.rightPanelMode = KavoRightPanelMode::aiChat;
    settings.aiConfig = VornAIConfig::make(VornAIProvider::ollamaLocal, "http://127.0.0.1:9", "local");
    settings.aiPermissionMode = KavoAIPermissionMode::interactiveApproved;
    settings.aiAgentControlAPIEnabled = false;
    settings.aiAgentControlAPIPort = 50000;
    settings.openExternalLinksInSprandel = true;
    settings.compactSidebar = false;
    settings.closeBehavior = KavoWindowCloseBehavior::quit;
    settings.maxFeedItems = 500;
    // The parsed value is assigned without being dereferenced, as this field may be empty. A
    // mistyped id would therefore leave it empty and the test would check less, without failing
    // for it.
    settings.lastSelectedServiceID = VornUUID::parse("A1B2C3D4-0000-4000-8000-00000000000A");
    expectReadAndWriteAgree(settings, [](const json& j) { return KavoSettings::fromJSON(j); });

    using Envelope = KavoPersistenceStore::ServiceBackupEnvelope;
    // The version 2 differs from the 1 that the store writes in its backups, so a reader that
    // filled in a fixed 1 would be caught. The two services differ only in their order index,
    // which is enough to show a changed order.
    expectReadAndWriteAgree(
        Envelope{2, when, {service(0), service(1)}}, [](const json& j) { return Envelope::fromJSON(j); },
        [](const Envelope& a, const Envelope& b) {
            // The envelope brings its own comparison, which the other records do without. A field
            // added to the envelope must be added here as well, or a difference in it goes unseen.
            return a.schemaVersion == b.schemaVersion && a.exportedAt == b.exportedAt && a.services == b.services;
        });
}
