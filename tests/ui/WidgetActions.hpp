#pragma once

// What a user does to a widget, done without real input events (GTK 4 tests cannot send key
// presses): clicking, pressing a key to the widget's key handlers, pressing Escape through the
// widget's shortcut, and finding what to press.

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoFeedCardSummary.hpp"
#include "app/Views/KavoFeedDraftChip.hpp"
#include "app/Views/KavoRailCornerMark.hpp"
#include "kit/Design/VornTooltip.hpp"

namespace vorn::test {

inline bool containsLabel(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text().raw() == text) return true;
    if (auto* count = dynamic_cast<KavoCountText*>(&widget); count && count->text() == text) return true;
    if (auto* mark = dynamic_cast<KavoRailCornerMark*>(&widget); mark && mark->countText() == text) return true;
    if (auto* summary = dynamic_cast<KavoFeedCardSummary*>(&widget); summary && summary->shows(text)) return true;
    if (auto* chip = dynamic_cast<KavoFeedDraftChip*>(&widget); chip && chip->words() == text) return true;
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (containsLabel(*child, text)) return true;
    return false;
}

// The texts of the labels under `root` set in the code face (ports, addresses, keys).
inline std::vector<std::string> codeFaceTexts(Gtk::Widget& root) {
    std::vector<std::string> texts;
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->has_css_class("vorn-monospace"))
        texts.push_back(label->get_text());
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        for (auto& text : codeFaceTexts(*child)) texts.push_back(std::move(text));
    return texts;
}

// Whether `text` holds a letter of the Arabic script (U+0600 to U+06FF), which the code face draws unjoined.
inline bool writesArabicScript(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD8 && byte <= 0xDB;
    });
}

// The button under `root` whose tooltip or label reads `text`.
inline Gtk::Button* buttonNamed(Gtk::Widget& root, const std::string& text) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root);
        button && (VornTooltip::text(*button).raw() == text || containsLabel(*button, text)))
        return button;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = buttonNamed(*child, text)) return found;
    return nullptr;
}

// As a click does; activating an unrealized button does nothing.
inline void click(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// A key press to the widget's own key handlers, in the order a press it is on the way to meets them;
// whether one took it.
inline bool pressKey(Gtk::Widget& widget, guint key, GdkModifierType modifiers = GdkModifierType(0)) {
    GListModel* controllers = gtk_widget_observe_controllers(widget.gobj());
    gboolean handled = FALSE;
    for (const auto phase : {GTK_PHASE_CAPTURE, GTK_PHASE_BUBBLE}) {
        for (guint i = 0; i < g_list_model_get_n_items(controllers) && !handled; ++i) {
            auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
            if (GTK_IS_EVENT_CONTROLLER_KEY(controller) &&
                gtk_event_controller_get_propagation_phase(controller) == phase)
                g_signal_emit_by_name(controller, "key-pressed", key, 0u, modifiers, &handled);
            g_object_unref(controller);
        }
    }
    g_object_unref(controllers);
    return handled;
}

// Runs the widget's Escape shortcut as a key press would; whether it took the key.
inline bool pressEscape(Gtk::Widget& widget) {
    GListModel* controllers = gtk_widget_observe_controllers(widget.gobj());
    bool handled = false;
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !handled; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_SHORTCUT_CONTROLLER(controller)) {
            auto* shortcuts = G_LIST_MODEL(controller);
            for (guint j = 0; j < g_list_model_get_n_items(shortcuts) && !handled; ++j) {
                auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(shortcuts, j));
                auto* trigger = gtk_shortcut_get_trigger(shortcut);
                if (GTK_IS_KEYVAL_TRIGGER(trigger) &&
                    gtk_keyval_trigger_get_keyval(GTK_KEYVAL_TRIGGER(trigger)) == GDK_KEY_Escape &&
                    gtk_keyval_trigger_get_modifiers(GTK_KEYVAL_TRIGGER(trigger)) == 0)
                    handled = gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut),
                                                           GTK_SHORTCUT_ACTION_EXCLUSIVE, widget.gobj(), nullptr);
                g_object_unref(shortcut);
            }
        }
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    return handled;
}

}  // namespace vorn::test
