/*
 * Turns run-time style values into CSS classes. A call to set merges the new values into the
 * record kept on the widget, writes the whole record as rule text, and swaps the widget's class
 * for the one that carries this text. The shared instance maps rule texts to classes and adds a
 * rule to its sheet only for a text it has not met.
 */
#include "kit/Design/VornComputedStyle.hpp"

#include <gtkmm/stylecontext.h>

namespace vorn {
namespace {

// What one widget was given so far (values by part, then by property), and the class that carries it.
struct WidgetValues {
    // Sorted maps, so the same values give the same text, and so the same class, whatever order
    // they were set in.
    std::map<std::string, std::map<std::string, std::string>> byPart;
    std::string className;
};

// The rules for `values` with "{}" standing for the class, in a stable order.
std::string rulesText(const WidgetValues& values) {
    std::string text;
    for (const auto& [part, properties] : values.byPart) {
        text += ".{}" + part + " {";
        for (const auto& [property, value] : properties) text += " " + property + ": " + value + ";";
        text += " }\n";
    }
    return text;
}

std::string boundTo(const std::string& rules, const std::string& className) {
    std::string bound;
    std::size_t position = 0;
    for (auto found = rules.find("{}"); found != std::string::npos; found = rules.find("{}", position)) {
        bound += rules.substr(position, found - position) + className;
        position = found + 2;
    }
    return bound + rules.substr(position);
}

// The record hangs on the GTK object itself, made on first use and deleted with the object.
WidgetValues& valuesOf(Gtk::Widget& widget) {
    static const GQuark key = g_quark_from_static_string("vorn-computed-style");
    auto* values = static_cast<WidgetValues*>(g_object_get_qdata(G_OBJECT(widget.gobj()), key));
    if (!values) {
        values = new WidgetValues;
        g_object_set_qdata_full(G_OBJECT(widget.gobj()), key, values,
                                [](gpointer data) { delete static_cast<WidgetValues*>(data); });
    }
    return *values;
}

}  // namespace

VornComputedStyle::VornComputedStyle() : provider_(Gtk::CssProvider::create()) {
    // Above the application's sheet, as the values of one use refine it.
    if (auto display = Gdk::Display::get_default())
        Gtk::StyleContext::add_provider_for_display(display, provider_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

VornComputedStyle& VornComputedStyle::shared() {
    static VornComputedStyle style;
    return style;
}

const std::string& VornComputedStyle::classFor(const std::string& rules) {
    if (const auto found = classesByRules_.find(rules); found != classesByRules_.end()) return found->second;
    // Entries are never removed, so the count gives an unused number.
    const auto className = "vorn-computed-" + std::to_string(classesByRules_.size() + 1);
    text_ += boundTo(rules, className);
    // Loading replaces all that the provider held, so the text of every earlier class is loaded
    // again with the new one.
    provider_->load_from_data(text_);
    return classesByRules_.emplace(rules, className).first->second;
}

void VornComputedStyle::set(Gtk::Widget& widget, std::initializer_list<Value> values) {
    auto& given = valuesOf(widget);
    for (const auto& value : values) given.byPart[value.part][value.property] = value.value;
    // The old class goes first: its rules hold the earlier values and would compete with the new
    // ones.
    if (!given.className.empty()) widget.remove_css_class(given.className);
    given.className = shared().classFor(rulesText(given));
    widget.add_css_class(given.className);
}

}  // namespace vorn
