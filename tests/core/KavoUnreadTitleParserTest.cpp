/*
 * Checks how an unread count or a dot is read from a window title. One table pairs titles with the
 * exact result expected, so a row checks both parts at once. A second test covers the result type
 * itself: its lower limit, its zero value and its equality.
 */
#include "core/Services/KavoUnreadTitleParser.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(KavoUnreadTitleParser, ReadsCountsAndDotsFromTitles) {
    struct Case {
        const char* title;
        std::int64_t count;
        bool dot;
    };
    // Position and size decide what a number means. 2024 counts at the start of a title but not
    // after other text, where 1899 and 2101 still do. In brackets 12345 is capped to 9999, while
    // eight digits, or a bare 12345 before "unread", give 0.
    const Case cases[] = {
        {"(3) WhatsApp", 3, false},
        {"[12] Slack", 12, false},
        {"{5} Teams", 5, false},
        {"(99+) Chat", 99, false},
        {"(1,234) Inbox", 1234, false},
        {"(1.234) Inbox", 1234, false},
        {"(1 234) Inbox", 1234, false},
        {"(7] x", 7, false},
        {"  \t(4) leading space", 4, false},
        {"(12345) Mail", 9999, false},
        {"(12345678) Mail", 0, false},
        {"Inbox - 5 unread", 5, false},
        {"1 new message", 1, false},
        {"Chat: 2 new messages", 2, false},
        {"3 NOTIFICATIONS", 3, false},
        {"4 yeni mesaj", 4, false},
        {"2 bildirimler", 2, false},
        {"6 okunmam\xC4\xB1\xC5\x9F", 6, false},
        {"12345 unread", 0, false},
        {"Report (2024) final", 0, false},
        {"(2024) Report", 2024, false},
        {"Notes (2101) x", 2101, false},
        {"Notes (1899) x", 1899, false},
        {"Chat (3) and (5)", 3, false},
        {"Chat(3)", 0, false},
        {"(0) Inbox", 0, false},
        {"(0) Inbox 7 unread", 7, false},
        {"\xE2\x80\xA2 Slack", 0, true},
        {"\xF0\x9F\x94\xB4 Inbox", 0, true},
        {"** Mail", 0, true},
        {"\xE2\x80\xA2Slack", 0, false},
        {"   \n ", 0, false},
        {"", 0, false},
        {"WhatsApp", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KavoUnreadTitleParser::parse(c.title), KavoUnreadBadgeResult(c.count, c.dot)) << c.title;
    }
}

TEST(KavoUnreadBadgeResult, NeverHoldsANegativeCount) {
    EXPECT_EQ(KavoUnreadBadgeResult(-4, false).count, 0);
    // The clamp leaves the dot alone: -4 with a dot equals 0 with a dot.
    EXPECT_EQ(KavoUnreadBadgeResult(-4, true), KavoUnreadBadgeResult(0, true));
    EXPECT_EQ(KavoUnreadBadgeResult::zero, KavoUnreadBadgeResult(0, false));
    EXPECT_NE(KavoUnreadBadgeResult(1, false), KavoUnreadBadgeResult(1, true));
}

}  // namespace
}  // namespace vorn
