#include "platform/KavoStatusNotifierItem.hpp"

#include "support/tray/StatusNotifierHost.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vorn::KavoStatusNotifierItem;
using vorn::KavoTrayItemAppearance;
using vorn::KavoTrayMenuEntry;
using vorn::test::iterateMainContextUntil;
using vorn::test::StatusNotifierHost;

class KavoStatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host_.ok()); }
    void TearDown() override {
        if (shared_) g_object_unref(shared_);
    }

    // Runs the main loop until the bus answers a ping sent now on the process's shared connection, the item's:
    // whatever the bus sent the item before (a name's owner, a call, a signal) has reached it by then.
    bool everyMessageToTheItemArrived() {
        if (!shared_) shared_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        return shared_ && host_.bus().everyMessageArrivedFrom("org.freedesktop.DBus", shared_);
    }

    StatusNotifierHost host_;
    GDBusConnection* shared_ = nullptr;
};

TEST_F(KavoStatusNotifierItemTest, TheItemAnnouncesItselfAndServesWhatItShows) {
    ASSERT_TRUE(host_.startWatcher());
    KavoStatusNotifierItem item;
    KavoTrayItemAppearance look;
    look.iconName = "chat-message-new-symbolic";
    look.title = "VornKavo";
    look.tooltip = "VornKavo — Unified Messaging Hub";
    item.setAppearance(look);
    item.install();
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));

    auto properties = host_.itemProperties(item.busName());
    EXPECT_EQ(properties.string("IconName"), "chat-message-new-symbolic");
    EXPECT_EQ(properties.string("Title"), "VornKavo");
    EXPECT_EQ(properties.string("Status"), "Active");
    EXPECT_EQ(properties.string("Category"), "Communications");
    EXPECT_EQ(properties.tooltipTitle(), "VornKavo — Unified Messaging Hub");
    EXPECT_EQ(properties.objectPath("Menu"), KavoStatusNotifierItem::menuPath);
    EXPECT_TRUE(properties.pixmaps("IconPixmap").empty());

    // A drawn count: no themed name, the pixels as drawn, and the host is told what changed. The
    // image is drawn when the host reads it, once for both of its properties.
    host_.recordItemSignals(item.busName());
    const std::vector<vorn::KavoTrayIconPixmap> pixels = {{2, 1, {255, 1, 2, 3, 128, 4, 5, 6}}};
    int drawings = 0;
    look.iconName.clear();
    look.drawnIcon = vorn::KavoTrayDrawnIcon{"3", [&] {
                                                 ++drawings;
                                                 return pixels;
                                             }};
    look.title = "VornKavo 3";
    look.needsAttention = true;
    item.setAppearance(look);
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemSignals().size() >= 4; }));
    EXPECT_EQ(host_.itemSignals(),
              (std::vector<std::string>{"NewIcon", "NewAttentionIcon", "NewTitle", "NewStatus NeedsAttention"}));
    EXPECT_EQ(drawings, 0);
    properties = host_.itemProperties(item.busName());
    EXPECT_EQ(properties.string("IconName"), "");
    EXPECT_EQ(properties.string("Status"), "NeedsAttention");
    EXPECT_EQ(properties.pixmaps("IconPixmap"), pixels);
    EXPECT_EQ(properties.pixmaps("AttentionIconPixmap"), pixels);
    EXPECT_EQ(drawings, 1);

    // The same look again says nothing and draws nothing.
    item.setAppearance(look);
    // The host gets the item's signals in order: a later tooltip's comes after any the same look sent.
    look.tooltip = "A: 3";
    item.setAppearance(look);
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemSignals().back() == "NewToolTip"; }));
    EXPECT_EQ(host_.itemSignals().size(), 5u);
    EXPECT_EQ(host_.itemProperties(item.busName()).pixmaps("IconPixmap"), pixels);
    EXPECT_EQ(drawings, 1);
}

// Looks set while no watcher is on the bus are neither announced nor drawn; the host that comes with
// a watcher reads the last of them, and changes from then on are announced again.
TEST_F(KavoStatusNotifierItemTest, AHostArrivingAfterManyChangesReadsTheLastLookAndHearsOfLaterOnes) {
    KavoStatusNotifierItem item;
    item.install();
    std::vector<std::string> drawn;
    const auto lookFor = [&](int count) {
        KavoTrayItemAppearance look;
        look.drawnIcon = vorn::KavoTrayDrawnIcon{
            std::to_string(count), [&drawn, count] {
                drawn.push_back(std::to_string(count));
                return std::vector<vorn::KavoTrayIconPixmap>{{1, 1, {255, 0, 0, static_cast<std::uint8_t>(count)}}};
            }};
        look.title = "VornKavo " + std::to_string(count);
        look.tooltip = "A: " + std::to_string(count);
        look.needsAttention = count > 2;
        return look;
    };
    for (int count = 1; count <= 5; ++count) item.setAppearance(lookFor(count));
    ASSERT_TRUE(everyMessageToTheItemArrived());
    EXPECT_TRUE(drawn.empty());

    ASSERT_NE(host_.startWatcher(), nullptr);
    host_.registerHost();
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));
    auto properties = host_.itemProperties(item.busName());
    EXPECT_EQ(properties.string("Title"), "VornKavo 5");
    EXPECT_EQ(properties.tooltipTitle(), "A: 5");
    EXPECT_EQ(properties.string("Status"), "NeedsAttention");
    ASSERT_EQ(properties.pixmaps("IconPixmap").size(), 1u);
    EXPECT_EQ(properties.pixmaps("IconPixmap")[0].argb.back(), 5);
    EXPECT_EQ(drawn, std::vector<std::string>{"5"});

    host_.recordItemSignals(item.busName());
    item.setAppearance(lookFor(2));
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemSignals().size() >= 5; }));
    EXPECT_EQ(host_.itemSignals(),
              (std::vector<std::string>{"NewIcon", "NewAttentionIcon", "NewTitle", "NewToolTip", "NewStatus Active"}));
    EXPECT_EQ(host_.itemProperties(item.busName()).pixmaps("IconPixmap")[0].argb.back(), 2);
}

TEST_F(KavoStatusNotifierItemTest, APrimaryClickReachesTheHandlerWithThePosition) {
    ASSERT_TRUE(host_.startWatcher());
    KavoStatusNotifierItem item;
    std::vector<std::pair<int, int>> clicks;
    item.setActivationHandler([&](int x, int y) { clicks.emplace_back(x, y); });
    item.install();
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));
    host_.callItem(item.busName(), "SecondaryActivate", 1, 1);
    host_.callItem(item.busName(), "ContextMenu", 2, 2);
    host_.callItem(item.busName(), "Activate", 640, 12);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !clicks.empty(); }));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{640, 12}}));
}

TEST_F(KavoStatusNotifierItemTest, TheMenuReadsBackOverTheBusAndItsEntriesActWhenClicked) {
    ASSERT_TRUE(host_.startWatcher());
    KavoStatusNotifierItem item;
    std::vector<std::string> chosen;
    auto entries = [&](const std::string& open, const std::string& quit) {
        return std::vector<KavoTrayMenuEntry>{{open, [&, open] { chosen.push_back(open); }, {}},
                                              {},
                                              {quit, [&, quit] { chosen.push_back(quit); }, {"Control", "q"}}};
    };
    item.setMenu(entries("Open VornKavo", "Quit VornKavo"));
    item.install();
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));

    std::vector<StatusNotifierHost::MenuEntry> layout;
    ASSERT_TRUE(iterateMainContextUntil([&] {
        layout = host_.menuLayout(item.busName());
        return layout.size() == 3;
    }));
    EXPECT_EQ(layout[0].label, "Open VornKavo");
    EXPECT_TRUE(layout[1].isSeparator);
    EXPECT_EQ(layout[2].label, "Quit VornKavo");
    EXPECT_EQ(layout[2].shortcut, (std::vector<std::string>{"Control", "q"}));

    host_.clickMenuEntry(item.busName(), layout[2].id);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<std::string>{"Quit VornKavo"});

    // A new menu (another language) relabels the entries in place: a host that still holds the
    // previous layout clicks with its ids, and the new action runs.
    const auto before = layout;
    item.setMenu(entries("VornKavo'yi Aç", "VornKavo'den Çık"));
    ASSERT_TRUE(iterateMainContextUntil([&] {
        layout = host_.menuLayout(item.busName());
        return layout.size() == 3 && layout[0].label == "VornKavo'yi Aç";
    }));
    for (std::size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(layout[i].id, before[i].id) << i;
    EXPECT_EQ(layout[2].label, "VornKavo'den Çık");
    EXPECT_EQ(layout[2].shortcut, (std::vector<std::string>{"Control", "q"}));
    host_.clickMenuEntry(item.busName(), before[0].id);
    ASSERT_TRUE(iterateMainContextUntil([&] { return chosen.size() == 2; }));
    EXPECT_EQ(chosen.back(), "VornKavo'yi Aç");

    // A menu of another shape keeps the ids of the entries whose kind stays at their place.
    item.setMenu({{"Open", [&] { chosen.push_back("Open"); }, {}}, {"Sleep", [&] { chosen.push_back("Sleep"); }, {}}});
    ASSERT_TRUE(iterateMainContextUntil([&] {
        layout = host_.menuLayout(item.busName());
        return layout.size() == 2 && layout[1].label == "Sleep";
    }));
    EXPECT_EQ(layout[0].id, before[0].id);
    EXPECT_FALSE(layout[1].isSeparator);
    host_.clickMenuEntry(item.busName(), layout[1].id);
    ASSERT_TRUE(iterateMainContextUntil([&] { return chosen.size() == 3; }));
    EXPECT_EQ(chosen.back(), "Sleep");
}

TEST_F(KavoStatusNotifierItemTest, HostsArrivingAndLeavingAreFollowedAndARestartedWatcherLearnsTheItemAgain) {
    KavoStatusNotifierItem item;
    std::vector<bool> reports;
    auto observation = item.observeHostAvailability([&](bool available) { reports.push_back(available); });
    item.install();
    // The bus has told the item its name is taken and that no watcher owns the watcher's name.
    ASSERT_TRUE(everyMessageToTheItemArrived());
    EXPECT_FALSE(item.isHostAvailable());  // no watcher on the bus at all
    EXPECT_TRUE(reports.empty());

    auto* watcher = host_.startWatcher();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));
    EXPECT_FALSE(item.isHostAvailable());  // a watcher, but nobody showing items

    host_.registerHost();
    ASSERT_TRUE(iterateMainContextUntil([&] { return item.isHostAvailable(); }));
    host_.unregisterHost();  // the host's name leaves the bus; this watcher says nothing about it
    ASSERT_TRUE(iterateMainContextUntil([&] { return !item.isHostAvailable(); }));
    host_.registerHost();
    ASSERT_TRUE(iterateMainContextUntil([&] { return item.isHostAvailable(); }));

    host_.stopWatcher(watcher);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !item.isHostAvailable(); }));
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));

    ASSERT_NE(host_.startWatcher(), nullptr);
    ASSERT_TRUE(iterateMainContextUntil([&] { return host_.itemIsRegistered(item.busName()); }));

    // Removing the item takes it off the tray; the observation ends with its token.
    const std::string name = item.busName();
    item.remove();
    EXPECT_FALSE(item.isInstalled());
    ASSERT_TRUE(iterateMainContextUntil([&] { return !host_.itemIsRegistered(name); }));
    observation.reset();
    // An observation still held hears of the host in the same round as the ended one would have.
    bool heard = false;
    auto held = item.observeHostAvailability([&](bool available) { heard = available; });
    host_.registerHost();
    ASSERT_TRUE(iterateMainContextUntil([&] { return heard; }));
    EXPECT_EQ(reports.size(), 4u);
}

}  // namespace
