#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"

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

// GTK cannot perform a pointer drag under test, so the row controllers' signals are emitted as a drag would.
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

}  // namespace
}  // namespace vorn::test::workspace
