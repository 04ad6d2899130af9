#include "app/Views/KavoAIChatStepRow.hpp"

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornGlassTokens.hpp"

namespace vorn {

KavoAIChatStepRow::KavoAIChatStepRow(const VornAgentStepRecord& step) : Gtk::Box(Gtk::Orientation::HORIZONTAL, 5) {
    using T = VornGlassTokens;
    append(*KavoViewKit::symbol(step.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", 9.5,
                                step.ok ? T::success : T::warning));
    auto* summary = KavoViewKit::label(step.summary, 10, 400, T::textSecondary);
    summary->add_css_class("vorn-monospace");
    summary->set_ellipsize(Pango::EllipsizeMode::END);
    summary->set_xalign(0);
    append(*summary);
}

}  // namespace vorn
