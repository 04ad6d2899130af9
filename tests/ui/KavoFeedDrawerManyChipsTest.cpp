#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <fmt/format.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/ChipRowReach.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// The feed drawer with far more service chips than its width holds, most with long names.
class KavoFeedDrawerManyChipsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        std::vector<KavoServiceInstance> services;
        for (int i = 0; i < 12; ++i)
            services.push_back(service(i % 3 ? fmt::format("Support Desk {}", i) : fmt::format("S{}", i), i));
        saveServices(services);
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        settings.rightPanelMode = KavoRightPanelMode::feed;
        saveSettings(settings);
        make();
        VornGlassStyle::install();
        window.add_css_class("vorn-window");
        window.set_default_size(1280, 800);
        root = Gtk::make_managed<KavoMainView>(*vm, KavoWebViewLookup(), Glib::RefPtr<Gio::MenuModel>(),
                                               sheetServices.with(scheduler));
        window.set_child(*root);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil([this] { return window.get_mapped(); }));
    }
    void TearDown() override {
        window.destroy();
        // Arabic turned the default direction for every widget made later.
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
    }

    const std::vector<Gtk::Button*>& chips() { return root->rightDrawer().feedView()->chips(); }
    Gtk::ScrolledWindow& scroller() { return chipScrollerOf(*chips().front()); }
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3))); }

    SettingsSheetServices sheetServices;
    Gtk::Window window;
    KavoMainView* root = nullptr;
};

TEST_F(KavoFeedDrawerManyChipsTest, EveryChipIsReachableByWheelAndKeyboardInBothDirections) {
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::ar}) {
        SCOPED_TRACE(language.rawValue());
        vm->setLanguage(language);
        settle();
        ASSERT_EQ(chips().size(), 14u);  // All, Unread and twelve services
        Gtk::Button& first = *chips().front();
        Gtk::Button& last = *chips().back();
        // The row may still glide to its start after the direction turned.
        ASSERT_TRUE(iterateMainContextUntil([&] { return chipFullyShown(first); }));
        ASSERT_FALSE(chipFullyShown(last)) << "the row must be wider than the drawer";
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
