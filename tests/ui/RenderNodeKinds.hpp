#pragma once

// The render nodes a widget draws now, as its window's frame takes them, counted by kind.

#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace vorn::test {

// How many nodes of each kind ("cairo", "text", "container", ...) the widget's drawing holds.
inline std::map<std::string, int> renderNodeKinds(Gtk::Widget& widget) {
    auto paintable = Gtk::WidgetPaintable::create(widget);
    auto snapshot = Gtk::Snapshot::create();
    paintable->snapshot(snapshot, widget.get_width(), widget.get_height());
    GskRenderNode* node = gtk_snapshot_free_to_node(GTK_SNAPSHOT(g_object_ref(snapshot->gobj())));
    std::map<std::string, int> kinds;
    if (!node) return kinds;
    // The node format opens each node with its kind, after the property that holds it if any.
    GBytes* serialized = gsk_render_node_serialize(node);
    gsk_render_node_unref(node);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(serialized, &size));
    std::istringstream lines(std::string(data, size));
    g_bytes_unref(serialized);
    static const std::regex opening(R"(^\s*(?:[a-z-]+: )?([a-z-]+) \{$)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, opening)) ++kinds[match[1]];
    return kinds;
}

}  // namespace vorn::test
