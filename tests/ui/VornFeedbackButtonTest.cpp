/*
 * Builds the feedback button once in each look, with another language, kind and base URL, and
 * checks its tooltip, its text or lack of it, and the address a click opens. The opener handed to
 * the button only collects addresses, so the test can compare them piece by piece.
 */
#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "kit/Design/VornTooltip.hpp"
#include "kit/UI/VornFeedbackButton.hpp"
#include "ui/WidgetActions.hpp"

namespace vorn {
namespace {

// Searches depth first and ignores visibility, so even a hidden label counts as text.
bool hasAnyLabel(Gtk::Widget& widget) {
    if (dynamic_cast<Gtk::Label*>(&widget)) return true;
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (hasAnyLabel(*child)) return true;
    return false;
}

TEST(VornFeedbackButton, EachLookSpeaksItsLanguageAndEveryClickOpensTheFormForItsFields) {
    struct Case {
        VornFeedbackButtonStyle style;
        VornLanguage language;
        VornFeedbackKind kind;
        std::optional<std::string> baseURL;
        const char* label;  // nothing: the icon alone
        const char* tooltip;
        const char* opened;
    };
    // One base URL ends in a slash and the other has blanks around it; both must come out with a
    // single slash before the language. `opened` holds only the fixed start of the address.
    const std::vector<Case> cases = {
        {VornFeedbackButtonStyle::labeledPill, VornLanguage::tr, VornFeedbackKind::bug, "https://site.test/",
         "Geri Bildirim & Fikir Gönder", "Sizi dinliyoruz — Hata bildir veya fikir paylaş",
         "https://site.test/tr/geri-bildirim?type=bug&source=desktop_app"},
        {VornFeedbackButtonStyle::compactIcon, VornLanguage::de, VornFeedbackKind::newApp, " https://site.test ",
         nullptr, "Wir hören zu – Fehler melden oder Idee teilen",
         "https://site.test/de/feedback?type=new_app&source=desktop_app"},
    };
    for (const auto& c : cases) {
        // Declared before the button, whose opener keeps a reference to it, so it outlives the
        // button.
        std::vector<std::string> opened;
        VornFeedbackButton button("Vorn Kavo", VornAppVersion{"2.4.1", "241"}, c.kind, c.language, c.style, c.baseURL,
                                  [&opened](const std::string& url) { opened.push_back(url); });
        EXPECT_EQ(VornTooltip::text(button).raw(), c.tooltip);
        if (c.label)
            EXPECT_TRUE(test::containsLabel(button, c.label));
        else
            EXPECT_FALSE(hasAnyLabel(button)) << "the compact look shows no text";

        test::click(button);
        test::click(button);
        // Stops the test here on a wrong count, because both entries are read next.
        ASSERT_EQ(opened.size(), 2u) << "each click opens the form again";
        EXPECT_EQ(opened[0], opened[1]);
        // The machine's description sits between the source and the app; the rest is fixed.
        EXPECT_TRUE(opened[0].starts_with(std::string(c.opened) + "&os=")) << opened[0];
        // The product name "Vorn Kavo" arrives in lower case without its space, and the address
        // ends with the version, not the build 241.
        EXPECT_TRUE(opened[0].ends_with("&app=vornkavo&version=2.4.1")) << opened[0];
    }
}

}  // namespace
}  // namespace vorn
