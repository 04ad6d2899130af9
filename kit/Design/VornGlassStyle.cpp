/*
 * Builds the shared style sheet from the colour tokens and puts it on the default display, where
 * widgets pick up its rules through their CSS classes. Rules for a single widget take another
 * path: applyOwnRules wraps bare declarations into a sheet, and applyOwnSheet passes it to
 * VornGeneratedStyleSheet, whose provider ranks one step higher. A widget's own rules therefore
 * win over the shared ones, whatever the specificity of their selectors.
 */
#include "kit/Design/VornGlassStyle.hpp"

#include <fmt/format.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "kit/Design/VornGeneratedStyleSheet.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

// The order of the rules matters. ".vorn-window *" colours every descendant directly, and the text
// classes such as ".vorn-text-muted" have the same specificity, so they win only because they come
// later. The primary button needs its own "*" rule for the same reason: without it, its labels
// would take the light window text on a nearly white button.
std::string VornGlassStyle::sheet() {
    using T = VornGlassTokens;
    // Accent and dialog ground both come from the deepCyan palette, so they stay fixed whatever
    // palette a window's background uses.
    const auto accent = accentColor(VornProductPalette::deepCyan);
    // Literal CSS braces are doubled because fmt reads single ones as placeholders. Each
    // placeholder needs an argument of the same name below, or formatting fails. The resets of
    // background-image, box-shadow and min-height keep the desktop theme's button look from
    // showing through.
    return fmt::format(R"css(
.vorn-window, .vorn-window * {{ color: {textPrimary}; }}
.vorn-glass-card {{ background-color: {surface1}; border: 1px solid {borderSubtle}; }}
button.vorn-primary-button {{
  font-size: 13px; font-weight: 600; color: rgba(0,0,0,0.9); padding: 7px 14px; min-height: 0;
  border-radius: 9px; border: none; box-shadow: none; background-image: none;
  background-color: rgba(255,255,255,0.96); transition: all 120ms ease-out; }}
button.vorn-primary-button * {{ color: rgba(0,0,0,0.9); }}
button.vorn-primary-button:active {{ background-color: rgba(255,255,255,0.82); transform: scale(0.98); }}
button.vorn-glass-button {{
  font-size: 12.5px; font-weight: 500; color: {textPrimary}; padding: 6px 11px; min-height: 0;
  border-radius: 8px; box-shadow: none; background-image: none; transition: none;
  background-color: {surface2}; border: 1px solid {borderSubtle}; }}
button.vorn-glass-button.active {{ background-color: {surface3}; border-color: {borderStrong}; }}
button.vorn-glass-button:active {{ opacity: 0.78; }}
.vorn-segmented button {{ padding: 3px 8px; min-height: 0; box-shadow: none; background-image: none;
  background-color: {surface1}; border: 1px solid {borderSubtle}; }}
.vorn-segmented button:checked {{ background-color: {surface3}; border-color: {borderStrong}; font-weight: 600; }}
button.vorn-plain {{ background: none; border: none; box-shadow: none; padding: 0; min-height: 0; min-width: 0; }}
button.vorn-plain:hover {{ background: none; }}
.vorn-accent {{ color: {accent}; }}
.vorn-text-secondary {{ color: {textSecondary}; }}
.vorn-text-muted {{ color: {textMuted}; }}
.vorn-warning {{ color: {warning}; }}
entry.vorn-glass-input, text.vorn-glass-input {{ font-size: 12.5px; background: {surface2};
  border: 1px solid {borderSubtle}; box-shadow: none; color: {textPrimary}; }}
.vorn-version-badge {{ font-size: 10px; font-weight: 600; font-family: monospace; color: {textSecondary};
  padding: 2.5px 7px; border-radius: 999px; background-color: {surface2}; border: 1px solid {borderSubtle}; }}
window.vorn-floating-panel {{ background: none; }}
.vorn-toast {{ padding: 10px 16px; border-radius: 999px; background-color: rgba(0,0,0,0.84);
  border: 1px solid {borderSubtle}; box-shadow: 0 4px 12px rgba(0,0,0,0.35); }}
.vorn-toast label {{ font-size: 12px; font-weight: 500; color: white; }}
.vorn-toast image.vorn-warning {{ color: {warning}; }}
.vorn-toast image.vorn-success {{ color: {success}; }}
/* Message dialogs take the window's ground and texts, whatever the desktop's theme. */
window.messagedialog {{ background-color: {ground}; color: {textPrimary}; }}
window.messagedialog label {{ color: {textPrimary}; }}
window.messagedialog separator {{ background-color: {borderSubtle}; }}
window.messagedialog .response-area button {{ color: {textPrimary}; background-image: none; background-color: transparent;
  border: none; box-shadow: none; text-shadow: none; }}
window.messagedialog .response-area button:hover {{ background-color: {surface2}; }}
window.messagedialog .response-area button:active {{ background-color: {surface3}; }}
window.messagedialog .response-area button.suggested {{ color: {accent}; }}
window.messagedialog .response-area button.destructive {{ color: {danger}; }}
window.messagedialog check {{ background-image: none; background-color: {surface2}; border: 1px solid {borderStrong};
  color: {textPrimary}; box-shadow: none; }}
scrolledwindow.vorn-chip-scroller > scrollbar {{ background: none; border: none; padding: 0; margin-top: 4px; }}
scrolledwindow.vorn-chip-scroller > scrollbar trough {{ background: none; border: none; min-height: 4px; }}
scrolledwindow.vorn-chip-scroller > scrollbar slider {{ min-height: 4px; min-width: 24px; margin: 0; border: none;
  border-radius: 999px; background-color: {borderStrong}; }}
scrolledwindow.vorn-chip-scroller > scrollbar slider:hover {{ background-color: {textMuted}; }}
)css",
                       fmt::arg("textPrimary", T::textPrimary.css()), fmt::arg("textSecondary", T::textSecondary.css()),
                       fmt::arg("textMuted", T::textMuted.css()), fmt::arg("surface1", T::surface1.css()),
                       fmt::arg("surface2", T::surface2.css()), fmt::arg("surface3", T::surface3.css()),
                       fmt::arg("borderSubtle", T::borderSubtle.css()), fmt::arg("borderStrong", T::borderStrong.css()),
                       fmt::arg("warning", T::warning.css()), fmt::arg("success", T::success.css()),
                       fmt::arg("accent", accent.css()), fmt::arg("danger", T::danger.css()),
                       fmt::arg("ground", groundStops(VornProductPalette::deepCyan).middle.css()));
}

void VornGlassStyle::install() {
    static bool installed = false;
    if (installed) return;
    auto display = Gdk::Display::get_default();
    // Without a display the flag stays unset, so a later call can still install the sheet.
    if (!display) return;
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(sheet());
    // This priority ranks above the desktop theme. The display keeps its own reference to the
    // provider, so the local one may go.
    Gtk::StyleContext::add_provider_for_display(display, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    installed = true;
}

// Takes declarations without a selector: "padding: 4px;" becomes "* {padding: 4px;}", where "*"
// stands for the widget itself. The text must contain no "}", which would end the rule early.
void VornGlassStyle::applyOwnRules(Gtk::Widget& widget, const std::string& css) {
    applyOwnSheet(widget, "* {" + css + "}");
}

// Takes whole rules, so it can also style the widget's descendants and states. Repeated calls add
// to the widget's earlier rules.
void VornGlassStyle::applyOwnSheet(Gtk::Widget& widget, const std::string& sheet) {
    VornGeneratedStyleSheet::apply(widget, sheet);
}

}  // namespace vorn
