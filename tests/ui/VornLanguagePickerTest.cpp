/*
 * Drives the language picker and the language menu button without a pointer: entries are chosen
 * through the menu's widget action, and results are read back from labels, the marked entry and a
 * callback that collects selections. The fixture gives each picker test its own preferences
 * directory and a German desktop language before any widget is built. A choice reaches the
 * callback and moves the mark, but the stored preference stays as the test wrote it. The last test
 * needs no fixture and checks that a language's text direction reaches nested widgets.
 */
#include <gtest/gtest.h>

#include <giomm/menumodel.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <optional>
#include <vector>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLanguageMenuButton.hpp"
#include "kit/Design/VornLanguagePicker.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/WidgetActions.hpp"

namespace vorn {
namespace {

using L = VornLanguage;

// Chooses an entry as a click on it would.
void choose(Gtk::Widget& view, const std::string& target) {
    // The format "s" makes GTK pack the target as a string variant. A failed assertion returns
    // from this helper only, so the calling test goes on to its own checks.
    ASSERT_TRUE(gtk_widget_activate_action(view.gobj(), VornLanguageMenu::actionName, "s", target.c_str()));
}

// The entry targets of the menu, section by section.
std::vector<std::vector<std::string>> sections(const Glib::RefPtr<Gio::MenuModel>& menu) {
    std::vector<std::vector<std::string>> out;
    for (int s = 0; s < menu->get_n_items(); ++s) {
        // The top level must hold only sections and each entry must carry a string target; a
        // target of another variant type makes the cast below throw.
        auto section = menu->get_item_link(s, Gio::MenuModel::Link::SECTION);
        auto& targets = out.emplace_back();
        for (int i = 0; i < section->get_n_items(); ++i) {
            auto target = section->get_item_attribute(i, Gio::MenuModel::Attribute::TARGET, {});
            targets.push_back(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(target).get());
        }
    }
    return out;
}

// Own preferences and a German desktop.
class VornLanguagePickerTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the style is installed with the environment
    // already switched.
    void SetUp() override { VornGlassStyle::install(); }
    // Empty when nothing is stored, which tells "never written" apart from a stored "system".
    std::optional<std::string> stored() { return VornUserDefaults::standard().string(VornLanguage::defaultsKey); }

    // Declared first because the next member takes its path from it; being destroyed in reverse
    // order, the directory outlasts the overrides.
    test::TemporaryDirectory home_;
    test::ScopedEnvironment config_{"XDG_CONFIG_HOME", (home_ / "config").string()};
    test::ScopedEnvironment lcAll_{"LC_ALL", std::nullopt};
    // The tests expect this language in the system entry's label, as "Deutsch".
    test::ScopedEnvironment language_{"LANGUAGE", "de"};
};

TEST_F(VornLanguagePickerTest, OffersTheSystemEntryThenEveryLanguageAndShowsTheChosenOne) {
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, "tr"));
    std::vector<VornLanguageSelection> heard;
    // No title is given, so the picker uses its own in the interface language, "Dil" for Turkish;
    // `true` has it shown.
    VornLanguagePicker picker(std::nullopt, L::tr, true,
                              [&](const VornLanguageSelection& chosen) { heard.push_back(chosen); });
    EXPECT_EQ(picker.title(), "Dil");
    EXPECT_TRUE(test::containsLabel(picker, "Dil"));
    // U+200E is the left-to-right mark, and U+2068 and U+2069 open and close an isolate, so
    // bidirectional text around the name cannot reorder it.
    EXPECT_TRUE(test::containsLabel(picker, "\u200E\u2068Türkçe (Turkish)\u2069"));
    const auto menu = sections(picker.menu().model());
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0], std::vector<std::string>{"system"});
    EXPECT_EQ(menu[1].size(), 37u);
    EXPECT_EQ(menu[1].front(), "ar");
    EXPECT_EQ(picker.menu().markedTarget(), "tr");

    // The picker reports the choice; its host has it kept.
    choose(picker, "pt-BR");
    EXPECT_EQ(heard, std::vector{VornLanguageSelection::explicitLanguage(L::ptBR)});
    EXPECT_EQ(stored(), "tr");
    EXPECT_EQ(picker.menu().markedTarget(), "pt-BR");
    EXPECT_TRUE(test::containsLabel(picker, "\u200E\u2068Português (Brasil) (Portuguese (Brazil))\u2069"));

    choose(picker, "system");
    EXPECT_EQ(heard.back(), VornLanguageSelection::system());
    EXPECT_EQ(stored(), "tr");
    // The mark follows the latest choice although the stored value is still "tr", so it is not
    // simply read back from the preferences here.
    EXPECT_EQ(picker.menu().markedTarget(), "system");
    EXPECT_TRUE(test::containsLabel(picker, "Sistem Dili (Deutsch)"));
}

TEST_F(VornLanguagePickerTest, ReadsAPreferenceChangedElsewhereWhenItComesOnScreen) {
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, "en"));
    auto* picker = Gtk::make_managed<VornLanguagePicker>("Interface", L::en, true, nullptr);
    EXPECT_EQ(picker->menu().markedTarget(), "en");
    // Written after the picker was built and with spaces and a capital, so the mark "system" below
    // needs both a new reading and a tolerant one.
    ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, " System "));
    Gtk::Window window;
    window.set_child(*picker);
    window.present();
    // Mapping is what brings the new value in, and it needs the main loop to run.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return picker->get_mapped(); }));
    EXPECT_EQ(picker->menu().markedTarget(), "system");
    EXPECT_TRUE(test::containsLabel(*picker, "System Language (Deutsch)"));
    EXPECT_TRUE(test::containsLabel(*picker, "Interface"));
    window.close();
}

TEST_F(VornLanguagePickerTest, WithoutItsTitleThePickerIsBetween190And260Wide) {
    for (const VornLanguage language : {L::en, L::nb, L::ptPT, L::zhHant}) {
        ASSERT_TRUE(VornUserDefaults::standard().set(VornLanguage::defaultsKey, std::string(language.rawValue())));
        VornLanguagePicker picker(std::nullopt, language, false, nullptr);
        EXPECT_FALSE(test::containsLabel(picker, "Language"));
        int minimum = 0, natural = 0, ignored = 0;
        // A height of -1 asks for the width without a height limit; both baselines go into the
        // same unused variable.
        picker.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
        EXPECT_GE(minimum, 190) << language.rawValue();
        EXPECT_GE(natural, 190) << language.rawValue();
        EXPECT_LE(natural, 260) << language.rawValue();
    }
}

TEST_F(VornLanguagePickerTest, TheMenuButtonShowsTheHostsShortCodeAndChoosesLikeThePicker) {
    // Traditional Chinese keeps a region in its code, while Brazilian Portuguese is cut to "PT".
    const std::pair<L, const char*> codes[] = {{L::zhHant, "ZH-TW"}, {L::ptBR, "PT"}, {L::tr, "TR"}};
    for (const auto& [language, code] : codes)
        EXPECT_EQ(VornLanguageMenuButton(language, nullptr).codeLabel().get_text(), code);

    std::vector<VornLanguageSelection> heard;
    VornLanguageMenuButton button(L::en, [&](const VornLanguageSelection& chosen) { heard.push_back(chosen); });
    // The button's face shows only a code, so the tooltip carries the word.
    EXPECT_EQ(VornTooltip::text(button), "Language");
    choose(button, "tr");
    EXPECT_EQ(button.menu().markedTarget(), "tr");
    choose(button, "system");
    EXPECT_EQ(button.menu().markedTarget(), "system");
    EXPECT_EQ(heard, (std::vector{VornLanguageSelection::explicitLanguage(L::tr), VornLanguageSelection::system()}));
    // Nothing was stored beforehand, so this shows that two choices wrote nothing.
    EXPECT_EQ(stored(), std::nullopt);
    // The code keeps naming the host's language while the system is followed.
    EXPECT_EQ(button.codeLabel().get_text(), "EN");
}

TEST(VornLayoutDirectionTest, ArabicPersianAndHebrewLayOutTheWholeTreeRightToLeft) {
    Gtk::Box outer(Gtk::Orientation::HORIZONTAL);
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
    auto* label = Gtk::make_managed<Gtk::Label>("x");
    inner->append(*label);
    outer.append(*inner);
    for (const auto language : VornLanguage::allCases()) {
        // One tree serves all languages in turn, so a direction left over from the language before
        // would fail here.
        VornLayoutDirection::apply(outer, language);
        const auto expected = (language == L::ar || language == L::fa || language == L::he) ? Gtk::TextDirection::RTL
                                                                                            : Gtk::TextDirection::LTR;
        EXPECT_EQ(outer.get_direction(), expected) << language.rawValue();
        // The label sits two levels down, so setting only the outer box would not be enough.
        EXPECT_EQ(label->get_direction(), expected) << language.rawValue();
    }
}

}  // namespace
}  // namespace vorn
