/*
 * Turns style rules given to single widgets into generated classes within one display-wide
 * provider. A call to apply adds the new rules to those stored on the widget, asks classFor for
 * the class of the combined text, and swaps the widget's old class for it. New text is scoped to
 * its class, appended to the shared sheet and reloaded; text seen before only costs a lookup.
 */
#include "kit/Design/VornGeneratedStyleSheet.hpp"

#include <gtkmm/stylecontext.h>

namespace vorn {
namespace {

// What one widget was given so far, and the class that carries it.
struct WidgetRules {
    std::string sheet;
    std::string className;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// "*.on label" becomes "*.name.on label": the leading element or "*" is the widget itself.
std::string boundSelector(const std::string& selector, const std::string& className) {
    // A selector that starts with a class has no leading element, so ".on" becomes ".name.on".
    std::size_t end = 0;
    if (!selector.empty() && selector[0] == '*') {
        end = 1;
    } else {
        while (end < selector.size() && (std::isalnum(static_cast<unsigned char>(selector[end])) ||
                                         selector[end] == '-' || selector[end] == '_'))
            ++end;
    }
    return selector.substr(0, end) + "." + className + selector.substr(end);
}

}  // namespace

VornGeneratedStyleSheet::VornGeneratedStyleSheet() : provider_(Gtk::CssProvider::create()) {
    // Above the shared glass sheet, as the rules of one use refine it.
    if (auto display = Gdk::Display::get_default())
        Gtk::StyleContext::add_provider_for_display(display, provider_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

VornGeneratedStyleSheet& VornGeneratedStyleSheet::shared() {
    static VornGeneratedStyleSheet sheet;
    return sheet;
}

std::string VornGeneratedStyleSheet::text() { return shared().text_; }

// Expects flat rules, as each body runs from "{" to the next "}"; an unclosed last rule is
// dropped. With the class n, "*, * label {color: red}" becomes "*.n, *.n label {color: red}".
std::string VornGeneratedStyleSheet::scoped(const std::string& sheet, const std::string& className) {
    std::string result;
    std::size_t position = 0;
    while (true) {
        const auto open = sheet.find('{', position);
        if (open == std::string::npos) break;
        const auto close = sheet.find('}', open);
        if (close == std::string::npos) break;
        const auto prelude = sheet.substr(position, open - position);
        std::string selectors;
        std::size_t start = 0;
        while (start <= prelude.size()) {
            auto comma = prelude.find(',', start);
            if (comma == std::string::npos) comma = prelude.size();
            if (!selectors.empty()) selectors += ", ";
            selectors += boundSelector(trimmed(prelude.substr(start, comma - start)), className);
            start = comma + 1;
        }
        result += selectors + " {" + sheet.substr(open + 1, close - open - 1) + "}\n";
        position = close + 1;
    }
    return result;
}

const std::string& VornGeneratedStyleSheet::classFor(const std::string& sheet) {
    if (const auto found = classesBySheet_.find(sheet); found != classesBySheet_.end()) return found->second;
    // Entries are never removed, so the count gives each new sheet an unused number.
    const auto className = "vorn-rules-" + std::to_string(classesBySheet_.size() + 1);
    text_ += scoped(sheet, className);
    // Loading replaces what the provider held, so the whole text goes in, not just the new rules.
    provider_->load_from_data(text_);
    return classesBySheet_.emplace(sheet, className).first->second;
}

void VornGeneratedStyleSheet::apply(Gtk::Widget& widget, const std::string& sheet) {
    static const GQuark key = g_quark_from_static_string("vorn-generated-style");
    auto* rules = static_cast<WidgetRules*>(g_object_get_qdata(G_OBJECT(widget.gobj()), key));
    if (rules) {
        // The combined class repeats the earlier rules, so the old one is no longer needed on this
        // widget.
        widget.remove_css_class(rules->className);
    } else {
        rules = new WidgetRules;
        // The widget's GObject owns the record and deletes it when it is finalized.
        g_object_set_qdata_full(G_OBJECT(widget.gobj()), key, rules,
                                [](gpointer data) { delete static_cast<WidgetRules*>(data); });
    }
    // Giving A and then B makes the key "A\nB\n", so widgets share a class only if they were given
    // the same sheets in the same order.
    rules->sheet += sheet + "\n";
    rules->className = shared().classFor(rules->sheet);
    widget.add_css_class(rules->className);
}

}  // namespace vorn
