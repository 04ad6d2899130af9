/*
 * Keeps the raw value, titles and symbol of the feedback kinds in one table. The accessors index
 * it by the enum value, and the lookup from text searches the same rows.
 */
#include "kit/Cloud/VornFeedbackKind.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

struct KindText {
    std::string_view raw;
    std::string_view english;
    std::string_view turkish;
    std::string_view symbol;
};

// Rows must stand in the order of Case: bug is 0, feature 1, newApp 2, general 3. A row out of
// place would give a kind another's texts.
constexpr std::array<KindText, 4> texts{{
    {"bug", "Bug Report", "Hata Bildirimi", "ladybug.fill"},
    {"feature", "Feature & Improvement", "Özellik & İyileştirme", "sparkles"},
    {"new_app", "New App Idea", "Yeni Program Fikri", "lightbulb.fill"},
    {"general", "General Feedback", "Genel Görüş", "bubble.left.and.bubble.right.fill"},
}};

}  // namespace

std::optional<VornFeedbackKind> VornFeedbackKind::fromRawValue(std::string_view raw) {
    for (const auto kind : allCases)
        if (texts[kind].raw == raw) return VornFeedbackKind(kind);
    return std::nullopt;
}

std::string_view VornFeedbackKind::rawValue() const { return texts[value_].raw; }

std::string VornFeedbackKind::title(VornLanguage language) const {
    return vornText(texts[value_].english, texts[value_].turkish, language);
}

std::string_view VornFeedbackKind::symbolName() const { return texts[value_].symbol; }

}  // namespace vorn
