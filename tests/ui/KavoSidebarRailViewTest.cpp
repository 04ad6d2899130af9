#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include "app/Views/KavoRailCornerMark.hpp"
#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"

namespace vorn::test::workspace {
namespace {

// What each row shows: the widget drawn inside its button. A new one means the row was redrawn.
std::vector<Gtk::Widget*> rowContents(const KavoSidebarRailView& rail) {
    std::vector<Gtk::Widget*> contents;
    for (auto* row : rail.rows()) contents.push_back(row->get_first_child());
    return contents;
}

bool showsText(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text().raw() == text) return true;
    if (auto* mark = dynamic_cast<KavoRailCornerMark*>(&widget); mark && mark->countText() == text) return true;
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (showsText(*child, text)) return true;
    return false;
}

class KavoSidebarRailViewTest : public WorkspaceFixture {
protected:
    // The rail updates once the main loop is idle; nothing else is queued in these tests.
    static void settle() {
        for (int turn = 0; turn < 1000 && g_main_context_pending(nullptr); ++turn)
            g_main_context_iteration(nullptr, FALSE);
    }
};

TEST_F(KavoSidebarRailViewTest, OneServicesChangeRedrawsItsOwnRowAndNothingElse) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    const auto rows = rail.rows();
    const auto before = rowContents(rail);
    ASSERT_EQ(rows.size(), 3u);

    title(b.id, "Inbox");  // the title itself is not shown in the rail
    settle();
    EXPECT_EQ(rail.rows(), rows);
    EXPECT_EQ(rowContents(rail), before);

    // A first count is drawn in the row as it is.
    title(b.id, "(3) Inbox");
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsText(*rail.rows()[1], "3"); }));
    EXPECT_EQ(rowContents(rail), before);

    // Waking the service changes its tile.
    vm->serviceSleep().wakeService(b);
    settle();
    const auto after = rowContents(rail);
    EXPECT_EQ(rail.rows(), rows);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);

    // Selecting redraws the rows that gain and lose the selection.
    const auto selectedBefore = vm->serviceListing().selection.selectedServiceID.get();
    ASSERT_EQ(selectedBefore, a.id);
    vm->serviceListing().choosing.selectService(c.id, false);
    settle();
    const auto selected = rowContents(rail);
    EXPECT_NE(selected[0], after[0]);
    EXPECT_EQ(selected[1], after[1]);
    EXPECT_NE(selected[2], after[2]);
}

TEST_F(KavoSidebarRailViewTest, ANewUnreadCountChangesThePillsTextAndTheRowKeepsItsWidgets) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    title(b.id, "(3) Inbox");
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsText(*rail.rows()[1], "3"); }));
    const auto withCount = rowContents(rail);

    title(b.id, "(12) Inbox");
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsText(*rail.rows()[1], "12"); }));
    EXPECT_FALSE(showsText(*rail.rows()[1], "3"));
    EXPECT_EQ(rowContents(rail), withCount);
    EXPECT_NE(dynamic_cast<KavoSidebarRailRow&>(*rail.rows()[1]).tooltipText().find("B"), std::string::npos);

    // The pill goes and comes back in the same row.
    title(b.id, "Inbox");
    ASSERT_TRUE(iterateMainContextUntil([&] { return !showsText(*rail.rows()[1], "12"); }));
    EXPECT_EQ(rowContents(rail), withCount);
    title(b.id, "(5) Inbox");
    ASSERT_TRUE(iterateMainContextUntil([&] { return showsText(*rail.rows()[1], "5"); }));
    EXPECT_EQ(rowContents(rail), withCount);
}

// Page reports faster than a frame: each row ends on its service's last count, and so does the
// dock's summary.
TEST_F(KavoSidebarRailViewTest, CountsChangedTwiceWithinOneTurnEndOnTheLastOneInEveryRowAndTheDock) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    title(b.id, "(3) Inbox");
    badge(b.id, 7, false);
    title(c.id, "(2) Chat");
    title(c.id, "(4) Chat");
    settle();
    EXPECT_TRUE(showsText(*rail.rows()[1], "7"));
    EXPECT_FALSE(showsText(*rail.rows()[1], "3"));
    EXPECT_TRUE(showsText(*rail.rows()[2], "4"));
    EXPECT_FALSE(showsText(*rail.rows()[2], "2"));
    scheduler.runPending();
    ASSERT_FALSE(dock->applied.empty());
    EXPECT_EQ(dock->applied.back().totalUnreadCount, 11);
}

TEST_F(KavoSidebarRailViewTest, ServicesKeepTheirRowsWhenTheListIsReorderedOrShrinks) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    auto* rowA = rail.rows()[0];
    auto* rowB = rail.rows()[1];
    auto* rowC = rail.rows()[2];

    vm->serviceReordering().move(c.id, -1);
    settle();
    EXPECT_EQ(rail.rows(), (std::vector<KavoSidebarRailRow*>{rowA, rowC, rowB}));
    EXPECT_EQ(rowA->get_next_sibling(), rowC);
    EXPECT_EQ(rowC->get_next_sibling(), rowB);

    vm->serviceListCommands().removeService(a.id);
    settle();
    EXPECT_EQ(rail.rows(), (std::vector<KavoSidebarRailRow*>{rowC, rowB}));
    EXPECT_EQ(rowC->get_prev_sibling(), nullptr);
    // The shortcut follows the row's new place.
    EXPECT_EQ(dynamic_cast<KavoSidebarRailRow&>(*rowC).tooltipText().substr(0, 10), "C (Ctrl+1)");
    EXPECT_EQ(dynamic_cast<KavoSidebarRailRow&>(*rowB).tooltipText().substr(0, 10), "B (Ctrl+2)");
}

}  // namespace
}  // namespace vorn::test::workspace
