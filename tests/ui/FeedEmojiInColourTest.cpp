// Chat pages and notifications are full of emoji: a feed card draws them in colour from the colour emoji font
// that scripts/install-deps installs, not as boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/Views/KavoFeedCardSummary.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// Pixels of strong colour: a glyph of grey text on the card's dark ground has none.
int colouredPixels(Gtk::Widget& widget) {
    const WidgetPixels pixels(widget);
    int coloured = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t argb = pixels.at(x, y);
            const int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
                      b = static_cast<int>(argb & 0xFF);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 90;
        }
    return coloured;
}

KavoFeedCardSummary* summaryOf(Gtk::Widget& card) {
    if (auto* summary = dynamic_cast<KavoFeedCardSummary*>(&card)) return summary;
    for (auto* child = card.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = summaryOf(*child)) return found;
    return nullptr;
}

class FeedEmojiInColourTest : public FeedDrawerFixture {};

TEST_F(FeedEmojiInColourTest, AnEmojiInACardIsDrawnInColour) {
    // Two cards alike but for their bodies, both from the same service.
    openOn(2, [this](KavoNotificationItem& item, int index) {
        item.serviceID = a.id;
        item.serviceName = a.name;
        item.serviceAccentHex = a.accentHex;
        item.serviceSymbolName = a.symbolName;
        item.body = index == 0 ? "Party tonight 🎉🎂🥳" : "Party tonight then";
    });
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
    const auto& cards = drawer().cardList().rowsFromTop();
    ASSERT_EQ(cards.size(), 2u);
    auto* withEmoji = summaryOf(*cards.at(0));
    auto* plain = summaryOf(*cards.at(1));
    ASSERT_TRUE(withEmoji && plain);
    ASSERT_TRUE(withEmoji->shows("Party tonight 🎉🎂🥳"));
    writeScreenshot(*cards.at(0), artefactsDirectory() / "feed-card-emoji.png");
    EXPECT_GT(colouredPixels(*withEmoji), colouredPixels(*plain) + 60);
}

}  // namespace
}  // namespace vorn::test::workspace
