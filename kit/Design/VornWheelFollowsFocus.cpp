#include "kit/Design/VornWheelFollowsFocus.hpp"

#include <gtk/gtk.h>

#include <optional>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

bool takesWheelForItsValue(GtkWidget* widget) { return GTK_IS_RANGE(widget) || GTK_IS_SPIN_BUTTON(widget); }

// The slider or spin button at (x, y) of `root` when a scrolled window holds it, else none.
GtkWidget* scrolledValueControlAt(GtkWidget* root, double x, double y) {
    GtkWidget* control = nullptr;
    for (GtkWidget* widget = gtk_widget_pick(root, x, y, GTK_PICK_DEFAULT); widget && widget != root;
         widget = gtk_widget_get_parent(widget)) {
        if (!control && takesWheelForItsValue(widget))
            control = widget;
        else if (control && GTK_IS_SCROLLED_WINDOW(widget))
            return control;
    }
    return nullptr;
}

bool hasFocusWithin(GtkWidget* control) {
    GtkRoot* root = gtk_widget_get_root(control);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == control || gtk_widget_is_ancestor(focus, control));
}

// GTK gives sliders and spin buttons a wheel handler of their own; without it the turn goes on to
// the scrolled window around them.
void letControlTakeWheel(GtkWidget* control, bool takes) {
    GListModel* controllers = gtk_widget_observe_controllers(control);
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
        auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_EVENT_CONTROLLER_SCROLL(controller))
            gtk_event_controller_set_propagation_phase(controller, takes ? GTK_PHASE_BUBBLE : GTK_PHASE_NONE);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
}

// Where the pointer is over the root, in its coordinates: a wheel event carries no position of its
// own and goes where the pointer last moved to.
struct PointerSpot {
    std::optional<graphene_point_t> at;
};

void pointerMoved(GtkEventControllerMotion*, double x, double y, gpointer spot) {
    static_cast<PointerSpot*>(spot)->at = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
}

void pointerLeft(GtkEventControllerMotion*, gpointer spot) { static_cast<PointerSpot*>(spot)->at.reset(); }

// Runs before the turn reaches the control under the pointer, and never handles it itself.
gboolean routeWheelTurn(GtkEventControllerScroll* scroll, double, double, gpointer spot) {
    const auto& at = static_cast<PointerSpot*>(spot)->at;
    GtkWidget* root = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(scroll));
    if (!at) return FALSE;
    if (GtkWidget* control = scrolledValueControlAt(root, at->x, at->y))
        letControlTakeWheel(control, hasFocusWithin(control));
    return FALSE;
}

}  // namespace

void VornWheelFollowsFocus::install(Gtk::Widget& root) {
    // The root owns the spot; its controllers go before it does.
    auto* spot = new PointerSpot;
    g_object_set_data_full(G_OBJECT(root.gobj()), "vorn-wheel-pointer-spot", spot,
                           [](gpointer data) { delete static_cast<PointerSpot*>(data); });

    GtkEventController* motion = gtk_event_controller_motion_new();
    gtk_event_controller_set_propagation_phase(motion, GTK_PHASE_CAPTURE);
    g_signal_connect(motion, "enter", G_CALLBACK((ExceptionBarrier::guarded<"wheel-routing", &pointerMoved>)), spot);
    g_signal_connect(motion, "motion", G_CALLBACK((ExceptionBarrier::guarded<"wheel-routing", &pointerMoved>)), spot);
    g_signal_connect(motion, "leave", G_CALLBACK((ExceptionBarrier::guarded<"wheel-routing", &pointerLeft>)), spot);
    gtk_widget_add_controller(root.gobj(), motion);

    GtkEventController* wheel = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    gtk_event_controller_set_propagation_phase(wheel, GTK_PHASE_CAPTURE);
    g_signal_connect(wheel, "scroll", G_CALLBACK((ExceptionBarrier::guarded<"wheel-routing", &routeWheelTurn>)), spot);
    gtk_widget_add_controller(root.gobj(), wheel);
}

}  // namespace vorn
