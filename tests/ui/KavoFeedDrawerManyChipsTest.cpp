#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>

#include <fmt/format.h>

#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/ChipRowReach.hpp"
#include "ui/FeedDrawerFixture.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// The feed drawer with far more service chips than its width holds, most with long names.
class KavoFeedDrawerManyChipsTest : public FeedDrawerFixture {
protected:
    void SetUp() override {
        std::vector<KavoServiceInstance> services;
        for (int i = 0; i < 12; ++i)
            services.push_back(service(i % 3 ? fmt::format("Support Desk {}", i) : fmt::format("S{}", i), i));
        openWith(services, {});
    }
    void TearDown() override {
        // Arabic turned the default direction for every widget made later.
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
    }

    const std::vector<Gtk::Button*>& chips() { return drawer().chips(); }
    Gtk::ScrolledWindow& scroller() { return chipScrollerOf(*chips().front()); }
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3))); }
};

// No scrollbar takes room below the chips or lies over them; the wheel and the keyboard reach every chip.
TEST_F(KavoFeedDrawerManyChipsTest, EveryChipIsReachableByWheelAndKeyboardInBothDirections) {
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::hu, VornLanguage::ar}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        settle();
        ASSERT_EQ(chips().size(), 14u);  // All, Unread and twelve services
        Gtk::Button& first = *chips().front();
        Gtk::Button& last = *chips().back();
        // The row may still glide to its start after the direction turned.
        ASSERT_TRUE(iterateMainContextUntil([&] { return chipFullyShown(first); }));
        ASSERT_FALSE(chipFullyShown(last)) << "the row must be wider than the drawer";
        EXPECT_FALSE(scroller().get_hscrollbar()->is_drawable());
        EXPECT_EQ(scroller().get_height(), first.get_height()) << "the row is as high as its chips";
        writeScreenshot(*root, artefactsDirectory() / fmt::format("vornkavo-feed-chips-{}.png", language.rawValue()));

        EXPECT_TRUE(wheelOverChipsUntil(scroller(), 1, [&] { return chipFullyShown(last); }));
        EXPECT_TRUE(wheelOverChipsUntil(scroller(), -1, [&] { return chipFullyShown(first); }));

        // The row glides to a chip that takes the focus.
        ASSERT_TRUE(last.grab_focus());
        EXPECT_TRUE(iterateMainContextUntil([&] { return chipFullyShown(last); }));
        ASSERT_TRUE(first.grab_focus());
        EXPECT_TRUE(iterateMainContextUntil([&] { return chipFullyShown(first); }));
    }
}

}  // namespace
}  // namespace vorn::test::workspace
