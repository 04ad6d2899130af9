#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <gtkmm/dropcontrollermotion.h>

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
    // Presses the row's middle and pulls it down a little at a time, each step once the window has seen the
    // last, until its drag starts; then waits until the display has the drag's hold on the pointer, so the
    // drag sees every later move.
    bool startDragging(const VornUUID& id) {
        auto& row = *rowOf(id);
        if (!pointer.moveTo(row)) return false;
        pointer.press();
        for (int step = 1; step <= 40 && rail().dragState().draggingServiceID.get() != id; ++step)
            if (!pointer.moveToAndWait(row, row.get_width() / 2.0, row.get_height() / 2.0 + 2 * step)) return false;
        gdk_display_sync(gtk_widget_get_display(row.gobj()));
        return rail().dragState().draggingServiceID.get() == id;
    }
    // Moves the dragging pointer over the middle of `widget`, and a pixel on, and waits until the drag is seen
    // there: the display's drag reports a place only from the second move on.
    bool dragOver(Gtk::Widget& widget) {
        const auto middle = TestPointer::middleOf(widget);
        if (!middle) return false;
        auto motion = Gtk::DropControllerMotion::create();
        bool entered = false;
        motion->signal_enter().connect([&](double, double) { entered = true; });
        widget.add_controller(motion);
        pointer.moveTo(*middle);
        pointer.moveTo(middle->first, middle->second + 1);
        const bool seen = iterateMainContextUntil([&] { return entered; });
        widget.remove_controller(motion);
        return seen;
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
        ASSERT_TRUE(dragOver(shown.root->stage()));
        ASSERT_TRUE(letGo());
        EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    }

    // Over C, it takes C's place, and the rail keeps it there once let go.
    ASSERT_TRUE(startDragging(d.id));
    ASSERT_TRUE(dragOver(*rowOf(c.id)));
    ASSERT_TRUE(iterateMainContextUntil([&] {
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
