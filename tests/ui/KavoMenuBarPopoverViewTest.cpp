#include "app/Views/KavoMenuBarPopoverView.hpp"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class KavoMenuBarPopoverViewTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        VornGlassStyle::install();
        makeWithABC();
        KavoMenuBarPopoverView::Actions actions;
        actions.openMainWindow = [this] { ++windowRequests; };
        actions.selectService = [this](const VornUUID& id) { chosen.push_back(id); };
        actions.quit = [this] { ++quitRequests; };
        view = Gtk::make_managed<KavoMenuBarPopoverView>(*vm, std::move(actions));
        window.set_decorated(false);
        window.set_child(*view);
        window.present();
    }
    void TearDown() override { window.close(); }

    Gtk::Button& button(const std::string& name) {
        auto* found = buttonNamed(*view, name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : fallback;
    }
    // The popover redraws once the main loop turns after a change.
    bool shows(const std::string& text) {
        return iterateMainContextUntil([&] { return containsLabel(*view, text); });
    }

    Gtk::Window window;
    KavoMenuBarPopoverView* view = nullptr;
    Gtk::Button fallback;
    std::vector<VornUUID> chosen;
    int windowRequests = 0;
    int quitRequests = 0;
};

TEST_F(KavoMenuBarPopoverViewTest, ShowsServicesAlertsAndCountsAndItsPictureIsWritten) {
    vm->selectService(b.id, true);
    badge(a.id, 120, false);
    for (int i = 0; i < 6; ++i) notify(c.id, "Message " + std::to_string(i), i == 0 ? "" : "body");
    ASSERT_TRUE(shows("99+"));
    EXPECT_TRUE(containsLabel(*view, "1/3 awake"));
    EXPECT_TRUE(containsLabel(*view, "RECENT ALERTS"));
    EXPECT_TRUE(containsLabel(*view, "C \u00B7 Message 5"));
    EXPECT_TRUE(containsLabel(*view, "C \u00B7 Message 2"));
    EXPECT_FALSE(containsLabel(*view, "C \u00B7 Message 1"));  // only the four newest
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 6)));
    writeScreenshot(*view, artefactsDirectory() / "tray-popover.png");

    vm->updateSettings([](KavoSettings& s) { s.hideNotificationPreviews = true; });
    ASSERT_TRUE(shows("Preview hidden"));
    vm->setLanguage(VornLanguage::tr);
    ASSERT_TRUE(shows("SERV\u0130SLER"));
    EXPECT_TRUE(containsLabel(*view, "SON B\u0130LD\u0130R\u0130MLER"));
    EXPECT_TRUE(containsLabel(*view, "1/3 aktif"));
    EXPECT_TRUE(containsLabel(*view, "\u00C7\u0131k"));
}

TEST_F(KavoMenuBarPopoverViewTest, DoNotDisturbFlipsOnAClickAndASnoozeShowsItsEnd) {
    const std::string tooltip = "Do Not Disturb (right-click for Focus Timer)";
    click(button(tooltip));
    EXPECT_TRUE(vm->settings().get().doNotDisturb);
    click(button(tooltip));
    EXPECT_FALSE(vm->settings().get().doNotDisturb);

    ASSERT_TRUE(gtk_widget_activate_action(GTK_WIDGET(view->gobj()), "tray.snooze-60", nullptr));
    EXPECT_TRUE(vm->settings().get().doNotDisturb);
    const auto end = vm->dndSnoozeEndTimeFormatted();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(shows(*end));
    vm->toggleDoNotDisturb(false);
    EXPECT_TRUE(iterateMainContextUntil([&] { return !containsLabel(*view, *end); }));
}

TEST_F(KavoMenuBarPopoverViewTest, RowsOpenTheirServiceOrAlertAndTheFooterActs) {
    click(button("B"));
    EXPECT_EQ(chosen, std::vector<VornUUID>{b.id});

    notify(c.id, "Alice", "lunch?");
    ASSERT_TRUE(shows("C \u00B7 Alice"));
    click(button("C \u00B7 Alice"));
    EXPECT_EQ(vm->selectedServiceID().get(), c.id);
    EXPECT_EQ(vm->unreadFeedCount(), 0);

    click(button("Open"));
    click(button("Open AI Chat Assistant"));
    EXPECT_EQ(windowRequests, 2);
    EXPECT_EQ(vm->settings().get().rightPanelMode, KavoRightPanelMode::aiChat);
    EXPECT_TRUE(vm->settings().get().showUnifiedFeedDrawer);

    vm->selectService(a.id, true);
    vm->selectService(b.id, true);
    click(button("Sleep Inactive"));
    EXPECT_FALSE(state(a.id).isResidentInMemory());
    click(button("Quit"));
    EXPECT_EQ(quitRequests, 1);
}

}  // namespace
}  // namespace vorn::test::workspace
