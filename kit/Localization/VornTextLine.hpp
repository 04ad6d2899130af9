#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// One line of the interface joined from translated texts and values of no language (a name, a version, an
// address, a number). In a right-to-left language each value is isolated, so that it keeps its own order and
// place, and the line reads from the right even where it opens with a value; elsewhere the pieces are joined as
// they are. A translated text that only joined a value to another would be laid out from the value's side.
class VornTextLine {
public:
    explicit VornTextLine(VornLanguage language)
        : language_(language), format_(LanguageValueFormat::forLanguage(language)) {}

    // A text as the lookup gave it, or a mark between pieces (" — ", " ").
    VornTextLine& text(std::string_view translated);
    // A value as a translation would take it in: a whole number or figures in the language's digits, anything
    // else isolated in a right-to-left language.
    VornTextLine& value(std::string_view value);
    // A name or address as written (a service's, an account's, a key's), isolated in a right-to-left language.
    VornTextLine& name(std::string_view name);
    // The colon that ends a label, as the language writes it: "Version:", in French "Version :" with a no-break
    // space, as the French catalog writes its own.
    VornTextLine& colon();
    // The mark between two parts of a line: " · ", in Persian its comma, since a middle dot beside its digits reads
    // as its zero ("۱۰۰ ·" as "۱۰۰۰").
    VornTextLine& separator();
    static std::string_view separator(VornLanguage language);
    std::string str() const;

private:
    VornLanguage language_;
    std::shared_ptr<const LanguageValueFormat> format_;
    std::string line_;
};

}  // namespace vorn
