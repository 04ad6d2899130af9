/*
 * Lays out one step as a small symbol chosen by step.ok, followed by its summary in monospace,
 * which gives way with an ellipsis when the row is too narrow.
 */
#include "app/Views/KavoAIChatStepRow.hpp"

#include "app/Views/KavoViewKit.hpp"

namespace vorn {

KavoAIChatStepRow::KavoAIChatStepRow(const VornAgentStepRecord& step) : Gtk::Box(Gtk::Orientation::HORIZONTAL, 5) {
    append(*KavoViewKit::symbol(step.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", 9.5,
                                step.ok ? "vorn-success" : "vorn-warning"));
    auto* summary = KavoViewKit::label(step.summary, "kavo-chat-step-summary");
    summary->add_css_class("vorn-monospace");
    summary->set_ellipsize(Pango::EllipsizeMode::END);
    summary->set_xalign(0);
    append(*summary);
}

}  // namespace vorn
