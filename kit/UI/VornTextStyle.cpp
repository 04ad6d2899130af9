/*
 * Sets up labels for a rounded face with Cyrillic letters left to another font, or for wrapping
 * between words. Both helpers write the label's single attribute list, so the later one used on a
 * label replaces the marks of the earlier.
 */
#include "kit/UI/VornTextStyle.hpp"

#include <pangomm/attrlist.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "kit/UI/VornWordWraps.hpp"

namespace vorn {

void vornSetRoundedText(Gtk::Label& label, const std::string& text) {
    label.add_css_class("vorn-rounded-text");
    label.set_text(text);
    Pango::AttrList attributes;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        const int32_t begin = at;
        UChar32 c = 0;
        // Moves `at` past one character and gives a negative `c` for malformed bytes. Pango ranges
        // count bytes and exclude the end: in "Aд" the letter "д" gets 1 to 3.
        U8_NEXT(bytes, at, length, c);
        UErrorCode error = U_ZERO_ERROR;
        if (c < 0 || uscript_getScript(c, &error) != USCRIPT_CYRILLIC) continue;
        auto family = Pango::Attribute::create_attr_family("sans-serif");
        family.set_start_index(static_cast<unsigned>(begin));
        family.set_end_index(static_cast<unsigned>(at));
        attributes.insert(family);
    }
    // The ranges fit this text only, so a new text has to come through this function again.
    label.set_attributes(attributes);
}

void vornWrapAtWords(Gtk::Label& label, Pango::WrapMode mode, std::vector<std::string> keptWhole) {
    label.set_wrap(true);
    label.set_wrap_mode(mode);
    const auto markWords = [&label, keptWhole = std::move(keptWhole)] {
        auto words = VornWordWraps::attributes(label.get_text().raw(), keptWhole);
        label.set_attributes(words);
    };
    markWords();
    // Setting attributes doesn't change the label property, so the handler can't set itself off.
    label.property_label().signal_changed().connect(markWords);
}

Gtk::Label* vornMakeTextLabel(const std::string& text, const char* styleClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->add_css_class(styleClass);
    return label;
}

}  // namespace vorn
