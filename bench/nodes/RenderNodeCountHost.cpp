// The whole application on a prepared store, for render-nodes.py: once every service's page has
// loaded, it snapshots the main window and its parts and prints how many render nodes each holds.
// GTK's cairo renderer visits every node of the window on every frame, whatever changed, so these
// counts set the floor of every frame's cost.
// Output: one line per part, "<part> <nodes>"; "rail-row" is the mean over the rows in view. Last,
// "frame-us": the process's CPU time for the window's renderer (cairo, or OpenGL as GSK_RENDERER names it,
// whose rasterizer may draw on threads of its own) to draw the window's nodes over a small damaged area (the
// header's brand label), as a frame that changes only that label does.
// usage: bench_render_node_count_host <store folder>   (needs a display and a session bus)
#include <glib.h>
#include <gtk/gtk.h>
// After GTK, whose header it needs first.
#include <gsk/gl/gskglrenderer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/label.h>
#include <gtkmm/windowcontrols.h>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/App/VornKavoMain.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoSidebarRailRow.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "bench/events/EveryPageLoaded.hpp"

namespace {

using namespace vorn;
using namespace std::chrono_literals;

constexpr auto settleAfterLoad = 2s;

int countNodes(GskRenderNode* node) {
    if (!node) return 0;
    switch (gsk_render_node_get_node_type(node)) {
        case GSK_CONTAINER_NODE: {
            int count = 1;
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i)
                count += countNodes(gsk_container_node_get_child(node, i));
            return count;
        }
        case GSK_TRANSFORM_NODE:
            return 1 + countNodes(gsk_transform_node_get_child(node));
        case GSK_OPACITY_NODE:
            return 1 + countNodes(gsk_opacity_node_get_child(node));
        case GSK_COLOR_MATRIX_NODE:
            return 1 + countNodes(gsk_color_matrix_node_get_child(node));
        case GSK_REPEAT_NODE:
            return 1 + countNodes(gsk_repeat_node_get_child(node));
        case GSK_CLIP_NODE:
            return 1 + countNodes(gsk_clip_node_get_child(node));
        case GSK_ROUNDED_CLIP_NODE:
            return 1 + countNodes(gsk_rounded_clip_node_get_child(node));
        case GSK_SHADOW_NODE:
            return 1 + countNodes(gsk_shadow_node_get_child(node));
        case GSK_BLEND_NODE:
            return 1 + countNodes(gsk_blend_node_get_bottom_child(node)) +
                   countNodes(gsk_blend_node_get_top_child(node));
        case GSK_CROSS_FADE_NODE:
            return 1 + countNodes(gsk_cross_fade_node_get_start_child(node)) +
                   countNodes(gsk_cross_fade_node_get_end_child(node));
        case GSK_DEBUG_NODE:
            return 1 + countNodes(gsk_debug_node_get_child(node));
        case GSK_BLUR_NODE:
            return 1 + countNodes(gsk_blur_node_get_child(node));
        default:
            return 1;
    }
}

// The nodes `widget` draws now, as the window's frame would take them; null when it draws nothing.
GskRenderNode* nodeOf(Gtk::Widget& widget) {
    if (!widget.get_mapped()) return nullptr;
    GdkPaintable* paintable = gtk_widget_paintable_new(widget.gobj());
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, widget.get_width(), widget.get_height());
    g_object_unref(paintable);
    return gtk_snapshot_free_to_node(snapshot);
}

int nodesOf(Gtk::Widget& widget) {
    GskRenderNode* node = nodeOf(widget);
    const int count = countNodes(node);
    if (node) gsk_render_node_unref(node);
    return count;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A renderer of the kind that draws `window`.
GskRenderer* rendererLike(Gtk::Window& window) {
    GskRenderer* drawing = gtk_native_get_renderer(GTK_NATIVE(window.gobj()));
    if (drawing && !G_TYPE_CHECK_INSTANCE_TYPE(drawing, GSK_TYPE_CAIRO_RENDERER)) return gsk_gl_renderer_new();
    return gsk_cairo_renderer_new();
}

// The median CPU time of the window's kind of renderer drawing the window's nodes clipped to `area`.
double frameMicroseconds(Gtk::Window& window, const graphene_rect_t& area) {
    constexpr int frames = 300;
    GskRenderNode* node = nodeOf(window);
    GskRenderer* renderer = rendererLike(window);
    std::vector<double> times;
    if (node && gsk_renderer_realize(renderer, gtk_native_get_surface(GTK_NATIVE(window.gobj())), nullptr)) {
        for (int i = 0; i < frames; ++i) {
            const double start = processSeconds();
            GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
            times.push_back((processSeconds() - start) * 1e6);
            g_object_unref(texture);
        }
        gsk_renderer_unrealize(renderer);
    }
    g_object_unref(renderer);
    if (node) gsk_render_node_unref(node);
    if (times.empty()) return 0;
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[frames / 2];
}

template <typename W>
void collect(Gtk::Widget& root, std::vector<W*>& found) {
    if (auto* widget = dynamic_cast<W*>(&root)) found.push_back(widget);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) collect(*child, found);
}

template <typename W>
std::vector<W*> all(Gtk::Widget& root) {
    std::vector<W*> found;
    collect(root, found);
    return found;
}

int sumOf(const std::vector<Gtk::WindowControls*>& widgets) {
    int sum = 0;
    for (auto* widget : widgets) sum += nodesOf(*widget);
    return sum;
}

void report(Gtk::Window& window) {
    auto print = [](const char* part, double nodes) { std::printf("%s %.1f\n", part, nodes); };
    print("window", nodesOf(window));
    graphene_rect_t brand = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    if (auto headers = all<KavoHeaderBarView>(window); !headers.empty()) {
        print("header", nodesOf(*headers.front()));
        print("window-controls", sumOf(all<Gtk::WindowControls>(*headers.front())));
        for (auto* label : all<Gtk::Label>(*headers.front()))
            if (label->get_mapped() && label->get_text() == "VornKavo" &&
                !gtk_widget_compute_bounds(GTK_WIDGET(label->gobj()), GTK_WIDGET(window.gobj()), &brand))
                brand = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    }
    if (auto rails = all<KavoSidebarRailView>(window); !rails.empty()) {
        print("rail", nodesOf(*rails.front()));
        int drawn = 0;
        int nodes = 0;
        for (auto* row : all<KavoSidebarRailRow>(*rails.front())) {
            graphene_rect_t bounds;
            if (!row->get_mapped() ||
                !gtk_widget_compute_bounds(GTK_WIDGET(row->gobj()), GTK_WIDGET(rails.front()->gobj()), &bounds) ||
                bounds.origin.y + bounds.size.height <= 0 || bounds.origin.y >= rails.front()->get_height())
                continue;
            ++drawn;
            nodes += nodesOf(*row);
        }
        print("rail-rows-in-view", drawn);
        print("rail-row", drawn ? static_cast<double>(nodes) / drawn : 0);
    }
    if (auto stages = all<KavoWebStageView>(window); !stages.empty()) print("stage", nodesOf(*stages.front()));
    if (auto drawers = all<KavoRightDrawerView>(window); !drawers.empty()) print("drawer", nodesOf(*drawers.front()));
    if (brand.size.width > 0)
        print("frame-us", frameMicroseconds(window, brand));
    else
        std::fprintf(stderr, "no brand label in the header: the frame is not measured\n");
    std::fflush(stdout);
}

class NodeCounter {
public:
    NodeCounter(VornKavoAppDelegate& app, std::function<void()> quit) : app_(app), quit_(std::move(quit)) {}

    void start() {
        g_timeout_add(
            200, [](gpointer self) -> gboolean { return static_cast<NodeCounter*>(self)->waitForPages(); }, this);
    }

private:
    gboolean waitForPages() {
        if (!everyPageLoaded(app_.viewModel())) return G_SOURCE_CONTINUE;
        g_timeout_add(
            static_cast<guint>(std::chrono::milliseconds(settleAfterLoad).count()),
            [](gpointer self) -> gboolean {
                static_cast<NodeCounter*>(self)->count();
                return G_SOURCE_REMOVE;
            },
            this);
        return G_SOURCE_REMOVE;
    }

    void count() {
        if (auto* window = app_.windowController() ? app_.windowController()->window() : nullptr)
            report(*window);
        else
            std::fprintf(stderr, "no main window\n");
        quit_();
    }

    VornKavoAppDelegate& app_;
    std::function<void()> quit_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store folder>\n", argv[0]);
        return 2;
    }
    std::unique_ptr<NodeCounter> counter;
    VornKavoMain::Options options;
    options.applicationID = "com.quillmere.vornkavo.bench";
    options.storeDirectory = argv[1];
    options.afterLaunch = [&counter](VornKavoAppDelegate& app) {
        counter = std::make_unique<NodeCounter>(app, [&app] { app.requestTermination(); });
        counter->start();
    };
    // The store folder is ours to read, not a file for the application to open.
    return VornKavoMain::run(1, argv, std::move(options));
}
