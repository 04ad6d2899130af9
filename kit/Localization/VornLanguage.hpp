#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vorn {

class VornLanguageSelection;

// The 37 interface languages and the single source of the language in effect. The user's choice
// lives in the standard user defaults as a raw value or "system" (follow the desktop's languages).
class VornLanguage {
public:
    enum Case : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant
    };

    static constexpr std::string_view defaultsKey = "com.quillmere.preferredLanguage";
    static constexpr std::string_view systemPreferenceCode = "system";

    constexpr VornLanguage(Case value) : value_(value) {}
    constexpr Case value() const { return value_; }

    // Exactly one of the 37 raw values, case-sensitive.
    static std::optional<VornLanguage> fromRawValue(std::string_view raw);

    std::string_view rawValue() const;
    std::string_view nativeName() const;
    std::string_view englishName() const;
    std::string displayName() const;
    // displayName set apart from a list in either direction: "Azərbaycanca (Azerbaijani)" reads as one
    // from the left in an Arabic list too, and "العربية (Arabic)" keeps the list's direction between its
    // two names; put paragraphMark() of the interface language first.
    std::string listedName() const;
    // The invisible mark that lays a text out in this interface language's direction, whatever it opens with.
    std::string_view paragraphMark() const;
    bool isRTL() const;
    std::string shortCode() const;
    // The locale identifier, the raw value itself.
    std::string locale() const { return std::string(rawValue()); }
    std::optional<VornLanguage> fallbackParent() const;

    static const std::array<VornLanguage, 37>& allCases();
    // By English name, case-insensitively in the process's locale.
    static std::vector<VornLanguage> sortedCases();

    // Read afresh from the user defaults on every call.
    static VornLanguage current();
    static VornLanguage systemResolved();
    static bool isFollowingSystem();
    static std::string storedPreferenceCode();
    static std::optional<VornLanguage> match(std::string_view tag);
    static VornLanguage resolve(const std::vector<std::string>& tags);
    // The desktop's preferred languages: $LANGUAGE, then the first of LC_ALL, LC_MESSAGES, LANG.
    static std::vector<std::string> systemPreferredLanguages();

    // Keeps the choice in the user defaults, loads the catalog of the language it resolves to and answers
    // that language. Only the owner of the process's interface language calls it (in VornKavo, the settings
    // model), and publishes the language to the views; the kit's pickers and menus report a choice to their
    // host instead, and the kit's views take the host's published language.
    static VornLanguage setCurrent(const VornLanguageSelection& selection);

    nlohmann::json encode() const;
    // Never fails: anything unreadable means the system language.
    static VornLanguage decode(const nlohmann::json& value);

    constexpr bool operator==(const VornLanguage&) const = default;

private:
    Case value_;
};

// Follow the system, or one chosen language.
class VornLanguageSelection {
public:
    static VornLanguageSelection system() { return VornLanguageSelection(std::nullopt); }
    static VornLanguageSelection explicitLanguage(VornLanguage language) { return VornLanguageSelection(language); }
    static VornLanguageSelection current();

    bool isSystem() const { return !language_.has_value(); }
    std::optional<VornLanguage> language() const { return language_; }
    VornLanguage resolvedLanguage() const;

    bool operator==(const VornLanguageSelection&) const = default;

private:
    explicit VornLanguageSelection(std::optional<VornLanguage> language) : language_(language) {}
    std::optional<VornLanguage> language_;
};

}  // namespace vorn

template <>
struct std::hash<vorn::VornLanguage> {
    std::size_t operator()(const vorn::VornLanguage& language) const noexcept {
        return std::hash<std::string_view>()(language.rawValue());
    }
};
