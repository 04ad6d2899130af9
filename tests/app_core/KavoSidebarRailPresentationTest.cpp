/*
 * Checks how a row of the sidebar rail is worded and marked for a given service, runtime state and
 * language. The functions under test take all they need as arguments, so two small builders for
 * states and services are enough setup. P::row joins the pieces: it turns the row's position into
 * an accelerator, lets the rail's label function word it, and puts that label into the tooltip.
 */
#include <gtest/gtest.h>

#include "app/ViewState/KavoSidebarRailPresentation.hpp"

using namespace vorn;
using P = KavoSidebarRailPresentation;

namespace {

KavoServiceRuntimeState withLifecycle(KavoServiceLifecycle lifecycle) {
    KavoServiceRuntimeState state;
    state.lifecycle = lifecycle;
    return state;
}

KavoServiceInstance named(const std::string& name, bool keepAwake = false, bool muted = false) {
    KavoServiceInstance service;
    service.name = name;
    service.keepAwake = keepAwake;
    service.isMuted = muted;
    return service;
}

}  // namespace

TEST(KavoSidebarRailPresentation, StatusLabelsFollowLifecycleAndKeepAwakeInBothLanguages) {
    using L = KavoServiceLifecycle;
    // Keep-awake changes the wording only for an awake service; the loading and sleeping cases set
    // it too and read as usual.
    const struct {
        L lifecycle;
        bool keepAwake;
        const char* english;
        const char* turkish;
    } cases[] = {
        {L::notLoaded, false, "Lazy · 0% CPU", "Hazır · %0 CPU"},
        {L::loading, true, "Loading…", "Yükleniyor…"},
        {L::awake, false, "Active", "Aktif"},
        {L::awake, true, "Pinned Awake", "Canlı Sabitli"},
        {L::sleeping, true, "Sleeping · 0% CPU", "Uykuda · %0 CPU"},
    };
    for (const auto& c : cases) {
        const auto service = named("S", c.keepAwake);
        EXPECT_EQ(P::statusLabel(withLifecycle(c.lifecycle), service, VornLanguage::en), c.english);
        EXPECT_EQ(P::statusLabel(withLifecycle(c.lifecycle), service, VornLanguage::tr), c.turkish);
    }
}

TEST(KavoSidebarRailPresentation, TooltipQuotesTheShortcutOnlyForTheFirstNineRows) {
    const auto slack = named("Slack");
    const auto awake = withLifecycle(KavoServiceLifecycle::awake);
    EXPECT_EQ(P::tooltipText(slack, awake, "Ctrl+2", VornLanguage::en), "Slack (Ctrl+2) \u2014 Active");
    // Without a shortcut the brackets go as well, not just the text inside them.
    EXPECT_EQ(P::tooltipText(slack, awake, std::nullopt, VornLanguage::en), "Slack \u2014 Active");
    // A default state counts as not loaded, hence the label. The shortcut is quoted as given,
    // whatever the language.
    EXPECT_EQ(P::tooltipText(slack, KavoServiceRuntimeState{}, "Strg+9", VornLanguage::tr),
              "Slack (Strg+9) \u2014 Hazır · %0 CPU");
    // In Arabic the name and the shortcut stay whole, and the tooltip reads from the right.
    EXPECT_EQ(P::tooltipText(slack, awake, "Ctrl+2", VornLanguage::ar),
              "\u200F\u2068Slack\u2069 (\u2068Ctrl+2\u2069) \u2014 " + P::statusLabel(awake, slack, VornLanguage::ar));
    // Positions count from 1 and map to a single digit, so 3 gives "<Control>3" and 10 gives
    // nothing.
    EXPECT_EQ(P::shortcutAccelerator(3), "<Control>3");
    EXPECT_FALSE(P::shortcutAccelerator(10));
    // Rows name the shortcuts of the first nine through the rail's labels.
    P::Rail rail;
    rail.shortcutLabel = [](std::string_view accelerator) { return "[" + std::string(accelerator) + "]"; };
    EXPECT_EQ(P::row(slack, awake, 4, rail).shortcutLabel, "[<Control>4]");
    EXPECT_EQ(P::row(slack, awake, 4, rail).tooltipText, "Slack ([<Control>4]) \u2014 Active");
    EXPECT_FALSE(P::row(slack, awake, 10, rail).shortcutLabel);
}

TEST(KavoSidebarRailPresentation, CountsMarksAndPills) {
    // Zero gives no text at all, so no pill reads "0". 99 is the last exact count; from 100 on the
    // text stays at 99 with a plus, in the digits of the language.
    EXPECT_FALSE(P::countText(0, VornLanguage::en));
    EXPECT_EQ(P::countText(1, VornLanguage::en), "1");
    EXPECT_EQ(P::countText(99, VornLanguage::en), "99");
    EXPECT_EQ(P::countText(100, VornLanguage::en), "99+");
    EXPECT_EQ(P::countText(100, VornLanguage::fa), "۹۹+");

    KavoServiceRuntimeState state;
    state.hasActivityDot = true;
    EXPECT_EQ(P::cornerMark(state), P::CornerMark::activityDot);
    // The dot is still set here, so this shows that an unread count wins over it.
    state.unreadCount = 4;
    EXPECT_EQ(P::cornerMark(state), P::CornerMark::countPill);
    EXPECT_EQ(P::cornerMark(KavoServiceRuntimeState{}), P::CornerMark::none);

    const auto sleeping = withLifecycle(KavoServiceLifecycle::sleeping);
    const auto awake = withLifecycle(KavoServiceLifecycle::awake);
    // This service is both muted and asleep, and the muted mark wins. Below, keep-awake gives an
    // awake service its own mark, and a service that is still loading already counts as resident.
    EXPECT_EQ(P::lifecycleMark(sleeping, named("a", false, true)), P::LifecycleMark::muted);
    EXPECT_EQ(P::lifecycleMark(sleeping, named("a")), P::LifecycleMark::sleeping);
    EXPECT_EQ(P::lifecycleMark(awake, named("a", true)), P::LifecycleMark::residentKeepAwake);
    EXPECT_EQ(P::lifecycleMark(withLifecycle(KavoServiceLifecycle::loading), named("a")), P::LifecycleMark::resident);
    EXPECT_EQ(P::lifecycleMark(KavoServiceRuntimeState{}, named("a")), P::LifecycleMark::none);

    // The flag decides whether the accent fills the pill, and dark text depends on that fill: the
    // same light accent gives white text when it is not used and dark text when it is.
    EXPECT_EQ(P::pillStyle(0xE5E7EB, false), (P::PillStyle{false, false}));  // danger fill, white text
    EXPECT_EQ(P::pillStyle(0xE5E7EB, true), (P::PillStyle{true, true}));     // light accent: dark text
    EXPECT_EQ(P::pillStyle(0x5865F2, true), (P::PillStyle{true, false}));
}
