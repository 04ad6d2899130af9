/*
 * Checks what the tray shows: the badge, the tooltip and the menu. All three are computed from
 * plain arguments, so the tests build service records and runtime states by hand and compare the
 * results. The language is passed in on each call and changes punctuation, digits and direction
 * marks as well as words.
 */
#include <gtest/gtest.h>

#include "app/ViewState/KavoTrayPresentation.hpp"

using namespace vorn;
using P = KavoTrayPresentation;

namespace {

// The random id matters because the runtime states are looked up by it, not by name.
KavoServiceInstance named(const std::string& name) {
    KavoServiceInstance service;
    service.id = VornUUID::random();
    service.name = name;
    return service;
}

KavoServiceRuntimeState unread(int count) {
    KavoServiceRuntimeState state;
    state.unreadCount = count;
    return state;
}

}  // namespace

TEST(KavoTrayPresentation, DoNotDisturbOutranksUnreadWhichOutranksActivity) {
    // The rows fix the order of precedence. Do not disturb hides 5 unread messages and the dot,
    // and the dot shows only at a count of 0, since 1 unread with a dot gives just " 1". Counts
    // are written out up to 99, and 100 becomes "99+".
    const struct {
        std::int64_t unread;
        bool doNotDisturb, dot;
        P::Badge expected;
    } cases[] = {
        {5, true, true, {"moon.zzz.fill", "", std::nullopt, false}},
        {0, false, true, {"bubble.left.and.bubble.right.fill", " \u2022", std::nullopt, false}},
        {1, false, true, {"bubble.left.and.bubble.right.fill", " 1", "1", true}},
        {99, false, false, {"bubble.left.and.bubble.right.fill", " 99", "99", true}},
        {100, false, false, {"bubble.left.and.bubble.right.fill", " 99+", "99+", true}},
        {0, false, false, {"bubble.left.and.bubble.right", "", std::nullopt, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unread << " dnd " << c.doNotDisturb << " dot " << c.dot);
        EXPECT_EQ(P::badge(c.unread, c.doNotDisturb, c.dot, VornLanguage::en), c.expected);
    }
}

TEST(KavoTrayPresentation, TheTooltipListsExactCountsInListOrderAndOnlyForServicesWithUnread) {
    const auto slack = named("Slack"), mail = named("Mail"), quiet = named("Quiet"), fresh = named("Never Loaded");
    // The map of states is keyed by random ids, so the order Mail, Slack can only come from this
    // list. "Never Loaded" has no state at all and must be treated like a service without unread
    // messages.
    const std::vector<KavoServiceInstance> services{mail, quiet, fresh, slack};
    std::map<VornUUID, KavoServiceRuntimeState> states{
        {slack.id, unread(3)}, {mail.id, unread(120)}, {quiet.id, unread(0)}};
    // The tooltip gives 120 in full, where the badge would stop at "99+".
    EXPECT_EQ(P::tooltip(services, states, VornLanguage::en), "VornKavo \u00B7 Mail: 120 \u00B7 Slack: 3");
    // French sets its colon apart with a no-break space.
    EXPECT_EQ(P::tooltip(services, states, VornLanguage::fr), "VornKavo \u00B7 Mail\u00A0: 120 \u00B7 Slack\u00A0: 3");
    // Beside Persian digits a middle dot reads as a zero ("۱۲۰ ·" as "۱۲۰۰"): Persian separates with its comma, and
    // the names are set apart from the line, which reads from the right.
    EXPECT_EQ(P::tooltip(services, states, VornLanguage::fa),
              "\u200F\u2068VornKavo\u2069\u060C \u2068Mail\u2069: ۱۲۰\u060C \u2068Slack\u2069: ۳");
    // With nothing unread left the line would be the bare product name, so a tagline takes the
    // place of the counts.
    states[slack.id].unreadCount = 0;
    states[mail.id].unreadCount = 0;
    EXPECT_EQ(P::tooltip(services, states, VornLanguage::en), "VornKavo \u2014 Unified Messaging Hub");
}

TEST(KavoTrayPresentation, TheMenuNamesTheDoNotDisturbStateItWouldReachInEitherLanguage) {
    using C = P::MenuCommand;
    const auto english = P::menu(VornLanguage::en, false);
    // Separators are entries with an empty title and no command. The toggle is labelled with the
    // action, not the state, so it offers to turn on while the state is off.
    const std::vector<P::MenuEntry> expected{
        {"Open VornKavo", C::openMainWindow},
        {"", std::nullopt},
        {"Sleep Inactive Services", C::sleepInactive},
        {"Turn On Do Not Disturb", C::toggleDoNotDisturb},
        {"Privacy Lock", C::privacyLock},
        {"", std::nullopt},
        {"Quit VornKavo", C::quit},
    };
    EXPECT_EQ(english, expected);
    // Index 3 counts the separator at index 1 as an entry.
    EXPECT_EQ(P::menu(VornLanguage::en, true)[3].title, "Turn Off Do Not Disturb");

    const auto turkish = P::menu(VornLanguage::tr, true);
    std::vector<std::string> titles;
    for (const auto& entry : turkish) titles.push_back(entry.title);
    // The order and the separators must match the English menu; only the titles differ.
    EXPECT_EQ(titles, (std::vector<std::string>{"VornKavo'yi A\u00E7", "", "Pasif Servisleri Uyut",
                                                "Rahats\u0131z Etmeyi Kapat", "Gizlilik Kilidi", "",
                                                "VornKavo'den \u00C7\u0131k"}));
}
