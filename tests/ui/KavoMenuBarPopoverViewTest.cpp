#include "app/Views/KavoMenuBarPopoverView.hpp"

#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/App/KavoTrayPopoverWindow.hpp"
#include "app/Views/KavoTrayAlertRow.hpp"
#include "app/Views/KavoTrayServiceRow.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/TestPointer.hpp"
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
        actions.openAlert = [this](const KavoNotificationItem& item) {
            openedAlerts.push_back(item.id);
            vm->notificationFeed().actions.jumpToNotification(item);
        };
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
    std::vector<VornUUID> openedAlerts;
    int windowRequests = 0;
    int quitRequests = 0;
};

TEST_F(KavoMenuBarPopoverViewTest, ShowsServicesAlertsAndCountsAndItsPictureIsWritten) {
    vm->serviceListing().choosing.selectService(b.id, true);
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

    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.hideNotificationPreviews = true; });
    ASSERT_TRUE(shows("Preview hidden"));
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    ASSERT_TRUE(shows("SERV\u0130SLER"));
    EXPECT_TRUE(containsLabel(*view, "SON B\u0130LD\u0130R\u0130MLER"));
    EXPECT_TRUE(containsLabel(*view, "1/3 aktif"));
    EXPECT_TRUE(containsLabel(*view, "\u00C7\u0131k"));
    // Beside Persian digits a middle dot reads as a zero: an alert parts its service from its sender with the comma.
    vm->settingsCommands().setLanguage(VornLanguage::fa);
    EXPECT_TRUE(shows("\u200F\u2068C\u2069\u060C \u2068Message 5\u2069"));
}

// The alerts name a service as it is now, as the feed's cards do, and one no longer listed (another program
// wrote the list without it) by the name its alerts came with. A service the command-line program removes takes
// its alerts with it.
TEST_F(KavoMenuBarPopoverViewTest, AlertsShowAServicesNameAsItIsNowAndAGoneOnesAsStored) {
    notify(a.id, "Ann");
    notify(c.id, "Cem");
    ASSERT_TRUE(shows("C \u00B7 Cem"));
    auto renamed = c;
    renamed.name = "Chat Room";
    vm->serviceListCommands().updateService(renamed);
    ASSERT_TRUE(shows("Chat Room \u00B7 Cem"));
    EXPECT_FALSE(containsLabel(*view, "C \u00B7 Cem"));

    ASSERT_TRUE(KavoRemovalRecord(store->baseDirectory()).add(a, {a, b, renamed}));
    saveServices({b, renamed});
    dataChanged->fire();
    scheduler.runPending();
    ASSERT_TRUE(iterateMainContextUntil([&] { return !containsLabel(*view, "A"); }));
    EXPECT_FALSE(containsLabel(*view, "A \u00B7 Ann"));
    EXPECT_TRUE(containsLabel(*view, "Chat Room \u00B7 Cem"));

    saveServices({b});
    dataChanged->fire();
    scheduler.runPending();
    ASSERT_TRUE(shows("C \u00B7 Cem"));
}

// The faces a label draws its text with.
std::set<std::string> fontFamilies(Gtk::Label& label) {
    std::set<std::string> out;
    PangoLayout* layout = label.get_layout()->gobj();
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
        PangoFontDescription* description =
            pango_font_describe(static_cast<PangoGlyphItem*>(run->data)->item->analysis.font);
        out.insert(pango_font_description_get_family(description));
        pango_font_description_free(description);
    }
    return out;
}

// The services' counter in Arabic and Persian: its words in the face of the popover's other words, not in a
// monospace face that spaces their joined letters apart.
TEST_F(KavoMenuBarPopoverViewTest, TheCounterKeepsItsWordsInTheTextFace) {
    Gtk::Window probe;
    Gtk::Label monospace("CPU");
    monospace.add_css_class("vorn-monospace");
    probe.set_child(monospace);
    probe.present();
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(probe, 2)));
    const auto monospaceFaces = fontFamilies(monospace);
    probe.close();
    for (const VornLanguage language : {VornLanguage::ar, VornLanguage::fa}) {
        vm->settingsCommands().setLanguage(language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 4)));
        auto* counter =
            findWidget<Gtk::Label>(*view, [](Gtk::Label& l) { return l.has_css_class("kavo-tray-counter"); });
        ASSERT_NE(counter, nullptr);
        SCOPED_TRACE(counter->get_text());
        for (const auto& family : fontFamilies(*counter)) EXPECT_FALSE(monospaceFaces.contains(family)) << family;
        writeScreenshot(*view, artefactsDirectory() / ("tray-popover-" + std::string(language.rawValue()) + ".png"));
    }
}

TEST_F(KavoMenuBarPopoverViewTest, DoNotDisturbFlipsOnAClickAndASnoozeShowsItsEnd) {
    const std::string tooltip = "Do Not Disturb (right-click for Focus Timer)";
    click(button(tooltip));
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    click(button(tooltip));
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);

    ASSERT_TRUE(gtk_widget_activate_action(GTK_WIDGET(view->gobj()), "tray.snooze-60", nullptr));
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    const auto end = vm->doNotDisturbControl().dndSnoozeEndTimeFormatted();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(shows(*end));
    vm->doNotDisturbControl().toggleDoNotDisturb(false);
    EXPECT_TRUE(iterateMainContextUntil([&] { return !containsLabel(*view, *end); }));
}

TEST_F(KavoMenuBarPopoverViewTest, RowsOpenTheirServiceOrAlertAndTheFooterActs) {
    click(button("B"));
    EXPECT_EQ(chosen, std::vector<VornUUID>{b.id});

    notify(c.id, "Alice", "lunch?");
    ASSERT_TRUE(shows("C \u00B7 Alice"));
    click(button("C \u00B7 Alice"));
    EXPECT_EQ(openedAlerts, std::vector<VornUUID>{vm->notificationFeed().state.notificationFeed.get().front().id});
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), c.id);
    EXPECT_EQ(vm->notificationFeed().state.unreadCount(), 0);

    click(button("Open"));
    click(button("Open AI Chat Assistant"));
    EXPECT_EQ(windowRequests, 2);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);

    vm->serviceListing().choosing.selectService(a.id, true);
    vm->serviceListing().choosing.selectService(b.id, true);
    click(button("Sleep Inactive"));
    EXPECT_FALSE(state(a.id).isResidentInMemory());
    click(button("Quit"));
    EXPECT_EQ(quitRequests, 1);
}

// The widgets of type `W` under `root`, in order.
template <typename W>
std::vector<W*> widgetsOf(Gtk::Widget& root) {
    std::vector<W*> found;
    if (auto* widget = dynamic_cast<W*>(&root)) found.push_back(widget);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        for (auto* inner : widgetsOf<W>(*child)) found.push_back(inner);
    return found;
}

// The popover as the tray opens it: in its own window, over some services and four alerts.
class TrayPopoverFixture : public WorkspaceFixture {
protected:
    void open(int serviceCount) {
        VornGlassStyle::install();
        for (int i = 0; i < serviceCount; ++i) services.push_back(service("Service " + std::to_string(i), i));
        saveServices(services);
        make();
        for (int i = 0; i < 4; ++i)
            notify(services[i % serviceCount].id, "Alert " + std::to_string(i), "Lunch at noon?");
        view = Gtk::make_managed<KavoMenuBarPopoverView>(*vm, KavoMenuBarPopoverView::Actions{});
        popover.show(*view, std::nullopt);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(popover.window(), 3)));
    }
    void TearDown() override { popover.close(); }

    std::vector<KavoTrayServiceRow*> serviceRows() { return widgetsOf<KavoTrayServiceRow>(*view); }
    std::vector<KavoTrayAlertRow*> alertRows() { return widgetsOf<KavoTrayAlertRow>(*view); }
    // Whether all of `widget` lies within what the window shows.
    bool wholeInWindow(Gtk::Widget& widget) {
        graphene_rect_t bounds;
        auto& window = popover.window();
        return gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(window.gobj()), &bounds) && bounds.origin.y >= 0 &&
               bounds.origin.y + bounds.size.height <= window.get_height() && bounds.size.height > 0;
    }
    Glib::RefPtr<Gtk::Adjustment> servicesScroll() { return view->servicesScroller().get_vadjustment(); }
    // Turns the wheel over `scroller` until it shows its last row.
    void scrollToTheEnd(TestPointer& pointer, Gtk::ScrolledWindow& scroller) {
        auto scroll = scroller.get_vadjustment();
        ASSERT_TRUE(pointer.moveToAndWait(scroller, scroller.get_width() / 2.0, 10));
        for (int notch = 0; notch < 20 && scroll->get_value() + scroll->get_page_size() < scroll->get_upper();
             ++notch) {
            pointer.turnWheel(1);
            iterateMainContextUntil(afterFrames(popover.window(), 1));
        }
        ASSERT_GT(scroll->get_value(), 0);
    }
    // Whether all of `row` lies within the alerts' view.
    bool wholeInAlertsView(Gtk::Widget& row) {
        graphene_rect_t bounds;
        auto& alerts = view->alertsScroller();
        return gtk_widget_compute_bounds(row.gobj(), GTK_WIDGET(alerts.gobj()), &bounds) && bounds.origin.y >= -0.5 &&
               bounds.origin.y + bounds.size.height <= alerts.get_height() + 0.5;
    }
    // The first alert row that reaches into the alerts' view.
    KavoTrayAlertRow* firstAlertInView() {
        for (auto* row : alertRows()) {
            graphene_rect_t bounds;
            if (gtk_widget_compute_bounds(GTK_WIDGET(row->gobj()), GTK_WIDGET(view->alertsScroller().gobj()),
                                          &bounds) &&
                bounds.origin.y + bounds.size.height > 0)
                return row;
        }
        return nullptr;
    }
    // Waits until the popover shows `text` and has drawn it.
    void showsAndDraws(const std::string& text) {
        ASSERT_TRUE(iterateMainContextUntil([&] { return containsLabel(*view, text); }));
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(popover.window(), 2)));
    }

    std::vector<KavoServiceInstance> services;
    KavoTrayPopoverWindow popover{{KavoMenuBarPopoverView::width, KavoMenuBarPopoverView::height}};
    KavoMenuBarPopoverView* view = nullptr;
};

class TrayPopoverOfTenServicesTest : public TrayPopoverFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(10)); }
};

TEST_F(TrayPopoverOfTenServicesTest, ServicesAndAlertsShareTheHeightEachScrollingToItsLastRow) {
    ASSERT_EQ(popover.window().get_height(), KavoMenuBarPopoverView::height);
    EXPECT_TRUE(wholeInWindow(*buttonNamed(*view, "Quit")));
    writeScreenshot(popover.window(), artefactsDirectory() / "tray-popover-ten-services.png");

    // Each list shows its first rows, four services and two alerts at least, and scrolls to its last.
    const auto reach = [&](Gtk::ScrolledWindow& scroller, const auto& rows, std::size_t shownAtLeast) {
        const auto inView = [&](Gtk::Widget& row) {
            graphene_rect_t bounds;
            return wholeInWindow(row) && gtk_widget_compute_bounds(row.gobj(), GTK_WIDGET(scroller.gobj()), &bounds) &&
                   bounds.origin.y >= 0 && bounds.origin.y + bounds.size.height <= scroller.get_height() + 0.5;
        };
        for (std::size_t i = 0; i < shownAtLeast; ++i) EXPECT_TRUE(inView(*rows[i])) << i;
        EXPECT_FALSE(inView(*rows.back()));
        auto scroll = scroller.get_vadjustment();
        scroll->set_value(scroll->get_upper() - scroll->get_page_size());
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(popover.window(), 2)));
        EXPECT_TRUE(inView(*rows.back()));
    };
    const auto services = serviceRows();
    ASSERT_EQ(services.size(), 10u);
    reach(view->servicesScroller(), services, 4);
    EXPECT_TRUE(containsLabel(*view, "RECENT ALERTS"));
    const auto alerts = alertRows();
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_TRUE(containsLabel(*alerts.front(), "Service 3 \u00B7 Alert 3"));
    reach(view->alertsScroller(), alerts, 2);
}

TEST_F(TrayPopoverOfTenServicesTest, NewsChangesTheRowsInPlaceAndTheListStaysWhereTheReaderLeftIt) {
    // The reader turns the wheel over the services, as far down as the list goes.
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    auto scroll = servicesScroll();
    ASSERT_TRUE(pointer.moveToAndWait(view->servicesScroller(), view->servicesScroller().get_width() / 2.0, 20));
    for (int notch = 0; notch < 20 && scroll->get_value() + scroll->get_page_size() < scroll->get_upper(); ++notch) {
        pointer.turnWheel(1);
        iterateMainContextUntil(afterFrames(popover.window(), 1));
    }
    const double place = scroll->get_value();
    ASSERT_GT(place, 0);
    const auto rowsBefore = serviceRows();
    const auto alertsBefore = alertRows();

    // A message, a count, a service put to sleep, one added and one removed elsewhere.
    notify(services[5].id, "Bob", "Are you there?");
    badge(services[8].id, 7, false);
    vm->serviceListing().choosing.selectService(services[9].id, true);
    auto added = service("Service 10", 10);
    auto stored = services;
    stored.erase(stored.begin() + 2);
    stored.push_back(added);
    ASSERT_TRUE(KavoRemovalRecord(store->baseDirectory()).add(services[2], services));
    saveServices(stored);
    dataChanged->fire();
    scheduler.runPending();
    ASSERT_TRUE(iterateMainContextUntil([&] { return containsLabel(*view, "Service 5 \u00B7 Bob"); }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return containsLabel(*view, "Service 10"); }));
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(popover.window(), 2)));

    // The rows of the services still listed are the rows that were there, in the stored order.
    auto rows = serviceRows();
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0, before = 0; i < 9; ++i, ++before) {
        if (before == 2) ++before;
        EXPECT_EQ(rows[i], rowsBefore[before]) << i;
    }
    EXPECT_TRUE(containsLabel(*rows[7], "7"));
    // The alerts keep their rows under the new one, but for the removed service's, which went with it.
    const auto alerts = alertRows();
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_TRUE(containsLabel(*alerts[0], "Service 5 \u00B7 Bob"));
    EXPECT_EQ(std::vector(alerts.begin() + 1, alerts.end()),
              (std::vector{alertsBefore[0], alertsBefore[2], alertsBefore[3]}));
    EXPECT_EQ(scroll->get_value(), place);
    writeScreenshot(popover.window(), artefactsDirectory() / "tray-popover-after-news.png");
}

// A reader at an alert as new ones come, of which the section keeps the four newest.
struct NewAlerts {
    const char* name;
    // Ten: the alerts scroll in their part of the height; one: they are all in view.
    int services;
    // The alert the reader points at, from the top, scrolled wholly into view first; none: the reader
    // scrolled the alerts to their end and went on to the services, and reads the first alert in view.
    std::optional<std::size_t> pointedAt;
    int arriving;
};

void PrintTo(const NewAlerts& given, std::ostream* out) { *out << given.name; }

class TrayPopoverNewAlertsTest : public TrayPopoverFixture, public ::testing::WithParamInterface<NewAlerts> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(GetParam().services)); }
};

// The section shows the alert being read where it was while it is listed, moved down only as far as
// the rows that left below it make it, else the newest; never empty room, and the services keep their part.
TEST_P(TrayPopoverNewAlertsTest, TheSectionShowsTheAlertReadOrTheNewestWithoutEmptyRoom) {
    TestPointer pointer;
    if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
    const auto& given = GetParam();
    auto& alerts = view->alertsScroller();
    auto scroll = alerts.get_vadjustment();
    auto& servicesList = view->servicesScroller();

    KavoTrayAlertRow* read = nullptr;
    if (given.pointedAt) {
        read = alertRows().at(*given.pointedAt);
        ASSERT_TRUE(pointer.moveToAndWait(alerts, alerts.get_width() / 2.0, 10));
        for (int notch = 0; notch < 20 && !wholeInAlertsView(*read); ++notch) {
            pointer.turnWheel(1);
            iterateMainContextUntil(afterFrames(popover.window(), 1));
        }
        ASSERT_TRUE(wholeInAlertsView(*read));
        ASSERT_TRUE(pointer.moveToAndWait(*read, read->get_width() / 2.0, read->get_height() / 2.0));
    } else {
        ASSERT_NO_FATAL_FAILURE(scrollToTheEnd(pointer, alerts));
        ASSERT_TRUE(pointer.moveToAndWait(servicesList, servicesList.get_width() / 2.0, 20));
        read = firstAlertInView();
        ASSERT_NE(read, nullptr);
    }
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(popover.window(), 2)));
    const auto before = alertRows();
    const auto readIndex = static_cast<std::size_t>(std::find(before.begin(), before.end(), read) - before.begin());
    const bool stays = readIndex + given.arriving < before.size();
    const auto place = TestPointer::pointOf(*read, 0, 0);
    ASSERT_TRUE(place);
    const int servicesHeight = servicesList.get_height(), alertsHeight = alerts.get_height();
    const double servicesPlace = servicesList.get_vadjustment()->get_value();
    const std::string name = std::string("tray-popover-") + given.name;
    writeScreenshot(popover.window(), artefactsDirectory() / (name + "-before.png"));

    for (int i = 0; i < given.arriving; ++i)
        notify(services[i % services.size()].id, "News " + std::to_string(i), "Are you there?");
    const auto newest =
        services[(given.arriving - 1) % services.size()].name + " \u00B7 News " + std::to_string(given.arriving - 1);
    ASSERT_NO_FATAL_FAILURE(showsAndDraws(newest));
    writeScreenshot(popover.window(), artefactsDirectory() / (name + "-after.png"));

    // A lone service's scrolled window is as tall as its scrollbar, a few pixels taller while that shows.
    EXPECT_GE(servicesList.get_height(), servicesHeight);
    EXPECT_EQ(servicesList.get_vadjustment()->get_value(), servicesPlace);
    EXPECT_EQ(alerts.get_height(), alertsHeight);
    const auto rows = alertRows();
    ASSERT_EQ(rows.size(), 4u);
    graphene_rect_t last;
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(rows.back()->gobj()), GTK_WIDGET(alerts.gobj()), &last));
    EXPECT_GE(last.origin.y + last.size.height, alerts.get_height() - 0.5) << "empty room below the last alert";
    if (stays) {
        ASSERT_EQ(rows.at(readIndex + given.arriving), read);
        const auto now = TestPointer::pointOf(*read, 0, 0);
        ASSERT_TRUE(now);
        if (now != place) {
            EXPECT_EQ(scroll->get_value(), scroll->get_upper() - scroll->get_page_size());
            EXPECT_GT(now->second, place->second);
            EXPECT_TRUE(wholeInAlertsView(*read));
        }
    } else {
        EXPECT_EQ(scroll->get_value(), 0);
        EXPECT_EQ(firstAlertInView(), rows.front());
        EXPECT_TRUE(containsLabel(*rows.front(), newest));
    }
}

INSTANTIATE_TEST_SUITE_P(ReadAsAlertsCome, TrayPopoverNewAlertsTest,
                         ::testing::Values(NewAlerts{"TenServicesThirdReadOneComes", 10, 2, 1},
                                           NewAlerts{"TenServicesSecondReadOneComes", 10, 1, 1},
                                           NewAlerts{"TenServicesFirstReadThreeCome", 10, 0, 3},
                                           NewAlerts{"TenServicesThirdReadThreeCome", 10, 2, 3},
                                           NewAlerts{"TenServicesLastReadOneComes", 10, 3, 1},
                                           NewAlerts{"TenServicesLastReadFiveCome", 10, 3, 5},
                                           NewAlerts{"TenServicesFirstInViewOneComes", 10, std::nullopt, 1},
                                           NewAlerts{"TenServicesFirstInViewThreeCome", 10, std::nullopt, 3},
                                           NewAlerts{"OneServiceThirdReadOneComes", 1, 2, 1},
                                           NewAlerts{"OneServiceFirstReadThreeCome", 1, 0, 3},
                                           NewAlerts{"OneServiceThirdReadThreeCome", 1, 2, 3},
                                           NewAlerts{"OneServiceSecondReadFiveCome", 1, 1, 5}),
                         [](const ::testing::TestParamInfo<NewAlerts>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test::workspace
