#include "app/Views/KavoAIChatMessageText.hpp"

#include <fmt/format.h>
#include <pangomm/attrlist.h>

#include "app/ViewState/KavoInlineMarkdown.hpp"
#include "kit/Design/VornGlassStyle.hpp"

namespace vorn {
namespace {

guint16 channel(double component) { return static_cast<guint16>(component * 65535.0 + 0.5); }

void add(Pango::AttrList& list, Pango::Attribute attribute, std::size_t start, std::size_t end) {
    attribute.set_start_index(static_cast<unsigned int>(start));
    attribute.set_end_index(static_cast<unsigned int>(end));
    list.insert(attribute);
}

}  // namespace

KavoAIChatMessageText::KavoAIChatMessageText(const std::string& text, bool styled, const VornColor& colour,
                                             const VornColor& linkColour) {
    set_use_markup(false);
    set_wrap(true);
    set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    set_selectable(true);
    set_xalign(0);
    set_halign(Gtk::Align::FILL);
    VornGlassStyle::applyOwnRules(*this, fmt::format("font-size: 12px; color: {};", colour.css()));
    if (!styled) {
        set_text(text);
        return;
    }
    std::string shown;
    Pango::AttrList attributes;
    for (const auto& span : KavoInlineMarkdown::parse(text)) {
        const auto start = shown.size();
        shown += span.text;
        const auto end = shown.size();
        if (span.strong) add(attributes, Pango::Attribute::create_attr_weight(Pango::Weight::BOLD), start, end);
        if (span.emphasis) add(attributes, Pango::Attribute::create_attr_style(Pango::Style::ITALIC), start, end);
        if (span.code) add(attributes, Pango::Attribute::create_attr_family("monospace"), start, end);
        if (span.link) {
            add(attributes,
                Pango::Attribute::create_attr_foreground(channel(linkColour.red), channel(linkColour.green),
                                                         channel(linkColour.blue)),
                start, end);
            add(attributes, Pango::Attribute::create_attr_underline(Pango::Underline::SINGLE), start, end);
        }
    }
    set_text(shown);
    set_attributes(attributes);
}

}  // namespace vorn
