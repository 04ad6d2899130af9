#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// The row's controller of the given GType (its drag source or its drop target).
GObject* controllerOf(Gtk::Widget& row, GType type) {
    GListModel* controllers = gtk_widget_observe_controllers(row.gobj());
    GObject* found = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !found; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        if (G_TYPE_CHECK_INSTANCE_TYPE(controller, type)) found = controller;
        g_object_unref(controller);  // the row keeps it
    }
    g_object_unref(controllers);
    return found;
}

std::string tooltipName(Gtk::Widget* row) { return dynamic_cast<KavoSidebarRailRow&>(*row).tooltipText().substr(0, 1); }

std::string railOrder(const KavoSidebarRailView& rail) {
    std::string names;
    for (auto* row : rail.rows()) names += tooltipName(row);
    return names;
}

std::string dimmedRows(const KavoSidebarRailView& rail) {
    std::string names;
    for (auto* row : rail.rows())
        if (row->get_opacity() < 1) names += tooltipName(row);
    return names;
}

class KavoSidebarRailViewDragTest : public WorkspaceFixture {};

// The row controllers' signals, emitted as a drag would, one step at a time.
TEST_F(KavoSidebarRailViewDragTest, ADragReordersAsItEntersRowsAndADropOnARowEndsIt) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    ASSERT_EQ(railOrder(rail), "ABC");

    GdkContentProvider* provider = nullptr;
    g_signal_emit_by_name(controllerOf(*rail.rows()[2], GTK_TYPE_DRAG_SOURCE), "prepare", 4.0, 4.0, &provider);
    ASSERT_NE(provider, nullptr);
    GValue payload = G_VALUE_INIT;
    g_value_init(&payload, G_TYPE_STRING);
    ASSERT_TRUE(gdk_content_provider_get_value(provider, &payload, nullptr));
    EXPECT_EQ(g_value_get_string(&payload), c.id.toString());
    g_object_unref(provider);
    EXPECT_EQ(rail.dragState().draggingServiceID.get(), c.id);
    EXPECT_EQ(dimmedRows(rail), "C");

    GdkDragAction action = GDK_ACTION_COPY;
    g_signal_emit_by_name(controllerOf(*rail.rows()[0], GTK_TYPE_DROP_TARGET), "enter", 4.0, 4.0, &action);
    EXPECT_EQ(action, GDK_ACTION_MOVE);
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"C", "A", "B"}));
    ASSERT_TRUE(iterateMainContextUntil([&] { return railOrder(rail) == "CAB"; }));
    EXPECT_EQ(dimmedRows(rail), "C");  // still the dragged one after the rebuild

    gboolean accepted = FALSE;
    g_signal_emit_by_name(controllerOf(*rail.rows()[1], GTK_TYPE_DROP_TARGET), "drop", &payload, 4.0, 4.0, &accepted);
    g_value_unset(&payload);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(rail.dragState().draggingServiceID.get());
    EXPECT_EQ(dimmedRows(rail), "");
    std::string stored;
    for (const auto& s : store->loadServices()) stored += s.name;
    EXPECT_EQ(stored, "CAB");  // saved while entering; the drop adds nothing
}

TEST_F(KavoSidebarRailViewDragTest, ADragThatEndsElsewhereLeavesNoRowDimmed) {
    makeWithABC();
    KavoSidebarRailView rail(*vm);
    auto* source = controllerOf(*rail.rows()[1], GTK_TYPE_DRAG_SOURCE);
    GdkContentProvider* provider = nullptr;
    g_signal_emit_by_name(source, "prepare", 4.0, 4.0, &provider);
    g_clear_object(&provider);
    EXPECT_EQ(dimmedRows(rail), "B");

    g_signal_emit_by_name(source, "drag-end", static_cast<GdkDrag*>(nullptr), FALSE);
    EXPECT_FALSE(rail.dragState().draggingServiceID.get());
    EXPECT_EQ(dimmedRows(rail), "");
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C"}));
}

// Drags through the display's own pointer, in the main view.
class RailDraggedByThePointerTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        if (!pointer.ok()) GTEST_SKIP() << "needs X11 with XTEST";
        KavoSettings settings;
        settings.compactSidebar = false;
        makeWithABC(settings);
        ASSERT_TRUE(shown.show(*vm, scheduler));
        settle();
    }

    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3))); }
    KavoSidebarRailView& rail() { return shown.root->rail(); }
    Gtk::Widget* rowOf(const VornUUID& id) {
        for (auto* row : rail().rows())
            if (dynamic_cast<KavoSidebarRailRow&>(*row).serviceID() == id) return row;
        return nullptr;
    }
    // Presses the row's middle and pulls it down a little at a time until its drag starts.
    bool startDragging(const VornUUID& id) {
        const auto start = TestPointer::middleOf(*rowOf(id));
        if (!start) return false;
        pointer.moveTo(*start);
        pointer.press();
        return iterateMainContextUntil([&, step = 0]() mutable {
                   pointer.moveTo(start->first, start->second + 2 * ++step);
                   iterateMainContextFor(std::chrono::milliseconds(20));
                   return rail().dragState().draggingServiceID.get() == id || step > 40;
               }) &&
               rail().dragState().draggingServiceID.get() == id;
    }
    bool letGo() {
        pointer.release();
        return iterateMainContextUntil([&] { return !rail().dragState().draggingServiceID.get(); });
    }

    MainViewWindow shown;
    TestPointer pointer;
};

TEST_F(RailDraggedByThePointerTest, ARowAddedWhileShownDragsAgainRightAfterADragLetGoOutsideTheRail) {
    // Added by the command-line program while the window is shown.
    const auto d = service("D", 3);
    saveServices({a, b, c, d});
    dataChanged->fire();
    scheduler.runPending();
    ASSERT_TRUE(iterateMainContextUntil([&] { return rowOf(d.id) != nullptr; }));
    settle();

    // Let go over the stage, where nothing takes it, the row's image flies back over the row; the
    // next press on the row, at once, drags it all the same.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(startDragging(d.id));
        ASSERT_TRUE(pointer.moveTo(shown.root->stage()));
        iterateMainContextFor(std::chrono::milliseconds(50));
        ASSERT_TRUE(letGo());
        EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    }

    // Over C, it takes C's place, and the rail keeps it there once let go.
    ASSERT_TRUE(startDragging(d.id));
    const auto overC = TestPointer::middleOf(*rowOf(c.id));
    ASSERT_TRUE(overC);
    ASSERT_TRUE(iterateMainContextUntil([&] {
        pointer.moveTo(overC->first, overC->second);
        iterateMainContextFor(std::chrono::milliseconds(20));
        return serviceNames() == std::vector<std::string>{"A", "B", "D", "C"};
    }));
    ASSERT_TRUE(letGo());
    settle();
    EXPECT_EQ(rail().rows()[2], rowOf(d.id));
    EXPECT_EQ(rowOf(d.id)->get_opacity(), 1);
    writeScreenshot(*shown.root, artefactsDirectory() / "rail-row-added-and-dragged.png");
}

}  // namespace
}  // namespace vorn::test::workspace
