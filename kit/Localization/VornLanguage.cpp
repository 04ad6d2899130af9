/*
 * Describes the interface languages from one constant table and decides which of them is in
 * effect. Language tags from the desktop, the user defaults or JSON go through match(), which
 * turns many spellings into one of the table's languages; resolve() takes the first tag that
 * matches and otherwise English. current() reads the stored choice and falls back to the desktop's
 * list, while setCurrent() stores a choice and loads its catalog before returning. The languages
 * are plain values, so the only state shared between calls lies in the user defaults, the
 * environment and the localization store.
 */
#include "kit/Localization/VornLanguage.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "kit/Localization/BidiIsolates.hpp"
#include "kit/Localization/ToolkitMessageLanguage.hpp"
#include "kit/Localization/VornLocalizationStore.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// The views point at string literals, so names handed out from the table stay valid for the whole
// process.
struct LanguageInfo {
    std::string_view raw;
    std::string_view nativeName;
    std::string_view englishName;
};

// In declaration order of VornLanguage::Case.
constexpr std::array<LanguageInfo, 37> languageTable{{
    {"ar", "العربية", "Arabic"},
    {"az", "Azərbaycanca", "Azerbaijani"},
    {"bg", "Български", "Bulgarian"},
    {"ca", "Català", "Catalan"},
    {"cs", "Čeština", "Czech"},
    {"da", "Dansk", "Danish"},
    {"de", "Deutsch", "German"},
    {"el", "Ελληνικά", "Greek"},
    {"en", "English", "English"},
    {"es", "Español", "Spanish"},
    {"fa", "فارسی", "Persian"},
    {"fi", "Suomi", "Finnish"},
    {"fr", "Français", "French"},
    {"he", "עברית", "Hebrew"},
    {"hi", "हिन्दी", "Hindi"},
    {"hr", "Hrvatski", "Croatian"},
    {"hu", "Magyar", "Hungarian"},
    {"id", "Bahasa Indonesia", "Indonesian"},
    {"it", "Italiano", "Italian"},
    {"ja", "日本語", "Japanese"},
    {"ko", "한국어", "Korean"},
    {"ms", "Bahasa Melayu", "Malay"},
    {"nb", "Norsk Bokmål", "Norwegian Bokmål"},
    {"nl", "Nederlands", "Dutch"},
    {"pl", "Polski", "Polish"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)"},
    {"pt-PT", "Português (Portugal)", "Portuguese (Portugal)"},
    {"ro", "Română", "Romanian"},
    {"ru", "Русский", "Russian"},
    {"sk", "Slovenčina", "Slovak"},
    {"sv", "Svenska", "Swedish"},
    {"th", "ไทย", "Thai"},
    {"tr", "Türkçe", "Turkish"},
    {"uk", "Українська", "Ukrainian"},
    {"vi", "Tiếng Việt", "Vietnamese"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)"},
}};

// The enum's number is the index, with no search: de is 6 and finds the seventh row. A language
// added to the enum needs its row at the same position, and each 37 has to grow with it.
const LanguageInfo& info(VornLanguage language) { return languageTable[language.value()]; }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "de_DE.UTF-8@euro" -> "de_DE"; the C locale names no language.
std::optional<std::string> languageOfLocaleName(std::string_view name) {
    // A missing mark is npos, the largest size, so min picks the mark that comes first and a name
    // with neither is kept whole. "C.UTF-8" becomes "C" and so names no language.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    return std::string(name);
}

}  // namespace

std::optional<VornLanguage> VornLanguage::fromRawValue(std::string_view raw) {
    for (auto language : allCases())
        if (language.rawValue() == raw) return language;
    return std::nullopt;
}

std::string_view VornLanguage::rawValue() const { return info(*this).raw; }
std::string_view VornLanguage::nativeName() const { return info(*this).nativeName; }
std::string_view VornLanguage::englishName() const { return info(*this).englishName; }

std::string VornLanguage::displayName() const {
    // Avoids "English (English)"; German gives "Deutsch (German)".
    if (UnicodeText::equalsIgnoringCase(nativeName(), englishName())) return std::string(nativeName());
    return std::string(nativeName()) + " (" + std::string(englishName()) + ")";
}

std::string VornLanguage::listedName() const {
    if (UnicodeText::equalsIgnoringCase(nativeName(), englishName())) return std::string(nativeName());
    // A name in a left-to-right script reads as one with its English name, whatever the list's direction;
    // a right-to-left name and its English name are each set apart, and the list orders them.
    if (!isRTL()) return BidiIsolates::isolated(displayName());
    return BidiIsolates::isolated(nativeName()) + " (" + BidiIsolates::isolated(englishName()) + ")";
}

std::string_view VornLanguage::paragraphMark() const {
    return isRTL() ? BidiIsolates::rightToLeftMark : BidiIsolates::leftToRightMark;
}

bool VornLanguage::isRTL() const { return value_ == ar || value_ == fa || value_ == he; }

std::string VornLanguage::shortCode() const {
    // The bare two letters go to one variant of Portuguese and of Chinese, and the other adds its
    // region, so the codes stay distinct. The default only raises the raw value, "de" to "DE".
    switch (value_) {
        case ptBR:
            return "PT";
        case ptPT:
            return "PT-PT";
        case zhHans:
            return "ZH";
        case zhHant:
            return "ZH-TW";
        default:
            return UnicodeText::uppercased(rawValue());
    }
}

// Chains are one step long: pt-BR and zh-Hans have no parent themselves, so a caller that asks
// once has seen the whole chain.
std::optional<VornLanguage> VornLanguage::fallbackParent() const {
    if (value_ == ptPT) return VornLanguage(ptBR);
    if (value_ == zhHant) return VornLanguage(zhHans);
    return std::nullopt;
}

const std::array<VornLanguage, 37>& VornLanguage::allCases() {
    // Built at compile time by casting 0 to 36 to Case, which holds only while the enumerators are
    // numbered from zero without gaps.
    static constexpr auto cases = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<VornLanguage, 37>{VornLanguage(static_cast<Case>(I))...};
    }
    (std::make_index_sequence<37>());
    return cases;
}

std::vector<VornLanguage> VornLanguage::sortedCases() {
    std::vector<VornLanguage> out(allCases().begin(), allCases().end());
    // Names that compare equal keep their declaration order.
    std::stable_sort(out.begin(), out.end(), [](VornLanguage a, VornLanguage b) {
        return UnicodeText::compareLocalized(a.englishName(), b.englishName()) < 0;
    });
    return out;
}

// Goes from the strictest reading to the loosest: an exact raw value in any case, then the
// families with variants, then the primary subtag alone. "de_AT" becomes "de-AT", equals no raw
// value, belongs to no family and ends as "de".
std::optional<VornLanguage> VornLanguage::match(std::string_view rawTag) {
    std::string tag(UnicodeText::trimmed(rawTag));
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag.empty()) return std::nullopt;
    for (auto language : allCases())
        if (UnicodeText::equalsIgnoringCase(tag, language.rawValue())) return language;

    tag = UnicodeText::lowercased(tag);
    // Chinese is settled before the primary subtag is used, since no raw value is plain "zh". A
    // script or a region can choose the traditional form, as in "zh-Hant" and "zh-TW"; "zh" and
    // "zh-SG" give the simplified one.
    if (tag == "zh" || startsWith(tag, "zh-")) {
        const bool traditional =
            contains(tag, "hant") || contains(tag, "-tw") || contains(tag, "-hk") || contains(tag, "-mo");
        return VornLanguage(traditional ? zhHant : zhHans);
    }
    // Portuguese without the Portugal region reads as Brazilian, so "pt" and "pt-AO" both give
    // pt-BR.
    if (tag == "pt" || startsWith(tag, "pt-")) return VornLanguage(startsWith(tag, "pt-pt") ? ptPT : ptBR);
    // The hyphen in the prefix keeps longer codes that merely begin with these letters from
    // matching; "nn-NO" gives nb.
    for (std::string_view norwegian : {"no", "nb", "nn"})
        if (tag == norwegian || startsWith(tag, std::string(norwegian) + "-")) return VornLanguage(nb);

    std::string_view primary = tag;
    // Leading separators are skipped, so "_de_AT" still yields "de". A tag of nothing but
    // separators stays whole and matches nothing below.
    const auto start = tag.find_first_not_of('-');
    if (start != std::string::npos) {
        primary = std::string_view(tag).substr(start);
        primary = primary.substr(0, primary.find('-'));
    }
    // "iw" and "in" are the former ISO 639 codes of Hebrew and Indonesian, which some systems
    // still report.
    if (primary == "iw") return VornLanguage(he);
    if (primary == "in") return VornLanguage(id);
    for (auto language : allCases())
        if (UnicodeText::lowercased(language.rawValue()) == primary) return language;
    return std::nullopt;
}

// The order of the tags is the order of preference, and unknown ones are passed over: "xx"
// followed by "de_AT" gives German. An empty list gives English.
VornLanguage VornLanguage::resolve(const std::vector<std::string>& tags) {
    for (const auto& tag : tags)
        if (auto language = match(tag)) return *language;
    return en;
}

std::vector<std::string> VornLanguage::systemPreferredLanguages() {
    std::vector<std::string> out;
    // The desktop's own list: this process sets $LANGUAGE to the interface language for its libraries.
    if (const auto list = ToolkitMessageLanguage::desktopValue()) {
        // Walks the colon-separated list by narrowing a view of it. The last piece has no colon
        // and empties the view, which ends the loop; empty pieces, as in "de::en", add nothing.
        std::string_view rest(*list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            if (auto name = languageOfLocaleName(rest.substr(0, colon))) out.push_back(*name);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, but the first one with a value ends the search even
        // if it names no language. With LC_ALL=C and LANG=de_DE, nothing is taken from LANG.
        if (value == nullptr || value[0] == '\0') continue;
        if (auto name = languageOfLocaleName(value)) out.push_back(*name);
        break;
    }
    return out;
}

VornLanguage VornLanguage::systemResolved() { return resolve(systemPreferredLanguages()); }

std::string VornLanguage::storedPreferenceCode() {
    const auto stored = VornUserDefaults::standard().string(defaultsKey);
    // A missing value and a blank one both read as "system", so callers get a code that is not
    // empty.
    if (!stored) return std::string(systemPreferenceCode);
    const auto trimmed = UnicodeText::trimmed(*stored);
    return trimmed.empty() ? std::string(systemPreferenceCode) : std::string(trimmed);
}

bool VornLanguage::isFollowingSystem() {
    return UnicodeText::equalsIgnoringCase(storedPreferenceCode(), systemPreferenceCode);
}

VornLanguage VornLanguage::current() {
    const auto stored = storedPreferenceCode();
    if (UnicodeText::equalsIgnoringCase(stored, systemPreferenceCode)) return systemResolved();
    // The stored text goes through match(), so a spelling such as "de_DE" works too; one that
    // matches no language gives the system's.
    if (auto language = match(stored)) return *language;
    return systemResolved();
}

VornLanguage VornLanguage::setCurrent(const VornLanguageSelection& selection) {
    // The view outlives the temporary optional because it points into the static table or at a
    // constant.
    const auto stored = selection.language() ? selection.language()->rawValue() : systemPreferenceCode;
    (void)VornUserDefaults::standard().set(defaultsKey, std::string(stored));
    // Resolved from the selection and not read back, so the answer does not depend on whether the
    // write succeeded.
    const auto language = selection.resolvedLanguage();
    VornLocalizationStore::shared().preloadIfNeeded(language);
    return language;
}

nlohmann::json VornLanguage::encode() const { return std::string(rawValue()); }

VornLanguage VornLanguage::decode(const nlohmann::json& value) {
    // A value that is not a string becomes empty text and takes the same way as a blank one, so
    // get() is not called on a wrong type.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const auto trimmed = UnicodeText::trimmed(text);
    if (trimmed.empty() || UnicodeText::equalsIgnoringCase(trimmed, systemPreferenceCode)) return systemResolved();
    if (auto exact = fromRawValue(trimmed)) return *exact;
    if (auto matched = match(trimmed)) return *matched;
    return systemResolved();
}

VornLanguageSelection VornLanguageSelection::current() {
    if (VornLanguage::isFollowingSystem()) return system();
    return explicitLanguage(VornLanguage::current());
}

VornLanguage VornLanguageSelection::resolvedLanguage() const {
    // Following the system is worked out at each call and not remembered in the selection.
    return language_ ? *language_ : VornLanguage::systemResolved();
}

}  // namespace vorn
