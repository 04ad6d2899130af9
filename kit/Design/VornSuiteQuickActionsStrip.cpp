/*
 * Lays the chips out in a sideways-scrolling row and sends a chip's command when it is clicked.
 * The constructor asks VornSuiteQuickActions for the list once and makes a button of each entry; a
 * click leads to `trigger`, which either runs the command headless and reports later from a
 * callback, or sends it and reports at once. The summaries are read only during construction, so
 * new counts need a new strip.
 */
#include "kit/Design/VornSuiteQuickActionsStrip.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"

namespace vorn {
namespace {

// Pixel sizes are whole numbers, so adding 0.5 before the cast rounds a positive size to the
// nearest one: 9.5 becomes 10 and 10.5 becomes 11. The image is managed, so the container it is
// put in owns it.
Gtk::Image* symbol(const std::string& name, double size) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(name));
    image->set_pixel_size(static_cast<int>(size + 0.5));
    return image;
}

}  // namespace

VornSuiteQuickActionsStrip::VornSuiteQuickActionsStrip(VornSuiteApp currentApp,
                                                       std::optional<VornVirtualMemorySummary> vmSummary,
                                                       std::optional<SkarnLiveStatus> skarnStatus,
                                                       VornLanguage language, bool compact, Feedback onFeedback)
    : currentApp_(currentApp), language_(language), compact_(compact), onFeedback_(std::move(onFeedback)) {
    add_css_class("vorn-suite-actions");
    // With vertical scrolling off, the strip's height follows its chips instead of cutting them.
    set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    // As wide as its chips where there is room; scrolling only where there is not.
    set_propagate_natural_width(true);
    set_overlay_scrolling(true);
    set_has_frame(false);
    const auto actions = VornSuiteQuickActions::chips(currentApp, vmSummary, skarnStatus, language, compact);
    // Returning here leaves the scroller without a child, and hiding it keeps it from taking room
    // in its parent.
    if (actions.empty()) {
        set_visible(false);
        return;
    }
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, compact ? 6 : 8);
    row->set_valign(Gtk::Align::CENTER);
    if (compact) {
        row->add_css_class("vorn-suite-actions-row");
        row->add_css_class("compact");
    } else {
        row->add_css_class("vorn-suite-actions-row");
        add_css_class("vorn-suite-actions-strip");
        auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
        header->set_margin_end(2);
        auto* icon = symbol("square.grid.2x2.fill", 10);
        auto* title = Gtk::make_managed<Gtk::Label>(vornText("Suite Actions", "Suite Hızlı İşlemler", language));
        // The list's type is spelled out because an Image pointer and a Label pointer give the
        // compiler no common type to deduce.
        for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{icon, title}) {
            part->add_css_class("vorn-suite-actions-title");
            header->append(*part);
        }
        row->append(*header);
    }
    for (const auto& action : actions) row->append(*makeChip(action));
    set_child(*row);
}

Gtk::Widget* VornSuiteQuickActionsStrip::makeChip(const VornSuiteQuickAction& action) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    VornTooltip::set(*button, action.helpText);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* icon = symbol(action.symbolName, compact_ ? 9.5 : 10.5);
    auto* title = Gtk::make_managed<Gtk::Label>(action.title);
    title->set_single_line_mode(true);
    content->append(*icon);
    content->append(*title);
    content->add_css_class("vorn-suite-action-chip");
    content->add_css_class(action.tintClass);
    if (action.emphasized) content->add_css_class("emphasized");
    if (compact_) content->add_css_class("compact");
    button->set_child(*content);
    // The action is captured by copy: the list it comes from is local to the constructor and is
    // gone before any click.
    button->signal_clicked().connect([this, action] { trigger(action); });
    return button;
}

// The kind of command decides the route. Both routes send the command even when no feedback
// callback was given; only the report is dropped.
void VornSuiteQuickActionsStrip::trigger(const VornSuiteQuickAction& action) {
    const auto& bus = VornSuiteCommandBus::shared();
    const auto language = language_;
    const auto success = vornText(action.successEN, action.successTR, language);
    if (isHeadlessFeature(action.kind)) {
        // The answer goes to the callback of the moment of the tap, even if the strip is gone by then.
        bus.execute(
            action.kind, currentApp_, action.target, std::nullopt, std::nullopt, std::nullopt, false, false, {}, 45,
            language, [feedback = onFeedback_, success, language, target = action.target](VornSuiteCommandResult r) {
                if (!feedback) return;
                // A summary from the sibling wins over the fixed lines, whether the command
                // succeeded or failed. Only without one does `succeeded` choose between the chip's
                // success line and the notice about the CLI.
                if (!r.summary.empty()) return feedback(r.summary);
                const std::string raw(rawValue(target));
                feedback(r.succeeded ? success
                                     : vornText(raw + " CLI is unavailable", raw + " CLI bulunamadı", language));
            });
        return;
    }
    // This route answers within the call, so the members can be used directly and nothing has to
    // be captured for later.
    const bool delivered =
        bus.send(action.kind, currentApp_, action.target, std::nullopt, std::nullopt, std::nullopt, true, true);
    if (!onFeedback_) return;
    const std::string raw(rawValue(action.target));
    onFeedback_(delivered ? success : vornText(raw + " is not installed", raw + " kurulu değil", language));
}

}  // namespace vorn
