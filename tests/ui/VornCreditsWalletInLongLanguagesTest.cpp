/*
 * Opens the credits wallet from its pill in English, German and Finnish, first signed out and then
 * connected, and checks that it keeps its fixed width and cuts no label. A second test asks Pango
 * which font families the pill's text was really shaped with. Both tests show a fresh pill for
 * each language in the fixture's window and empty that window before the next turn. Sizes and
 * ellipses are read only after some frames have passed, as they come from a finished layout.
 */
#include <gtest/gtest.h>

#include <pangomm/layout.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "kit/UI/VornCreditsWalletPopover.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "ui/CreditsViewsFixture.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

class VornCreditsWalletInLongLanguagesTest : public test::CreditsViewsFixture {
protected:
    // The texts the wallet shows that are cut: ellipsized, or reaching past the wallet's edges.
    static std::vector<std::string> cutTexts(Gtk::Widget& wallet) {
        // The wallet is passed twice: once as the fixed frame of reference for the bounds and once
        // as the widget where the walk starts.
        std::vector<std::string> cut;
        collectCut(wallet, wallet, cut);
        return cut;
    }

private:
    static void collectCut(Gtk::Widget& wallet, Gtk::Widget& widget, std::vector<std::string>& cut) {
        // An unmapped widget ends the walk for its whole subtree, since GTK maps a child only
        // under a mapped parent. Texts that are not on screen are therefore not judged.
        if (!widget.get_mapped()) return;
        if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
            graphene_rect_t bounds;
            const bool placed = gtk_widget_compute_bounds(GTK_WIDGET(label->gobj()), wallet.gobj(), &bounds);
            // Half a pixel of slack absorbs rounding: in a wallet 300 wide, a label ending at
            // 300.4 passes and one ending at 300.6 is cut. Bounds that could not be computed count
            // as outside and are not read. Only left and right are checked, not the height.
            const bool outside = !placed || bounds.origin.x < -0.5 ||
                                 bounds.origin.x + bounds.size.width > static_cast<float>(wallet.get_width()) + 0.5;
            // The e-mail address alone may shorten in its middle, as it is drawn to.
            const bool email = label->get_text().raw().find('@') != std::string::npos;
            // The exemption covers the ellipsis alone: an address that reaches past the edges is
            // still reported.
            if (outside || (!email && label->get_layout()->is_ellipsized())) cut.push_back(label->get_text());
        }
        for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
            collectCut(wallet, *child, cut);
    }
};

TEST_F(VornCreditsWalletInLongLanguagesTest, TheWalletKeepsItsWidthAndCutsNoText) {
    // The outermost braces list the array's elements, the next pair makes its single object and
    // the innermost ones are that object's keys with their values.
    gateway.profile["budget_warnings"] = nlohmann::json::array(
        {{{"app", "VornKavo"}, {"kind", "daily"}, {"severity", "warning"}, {"message", "85% of today's cap used."}}});
    // Signed out has to come first: the second pass signs in and nothing in the loop signs out
    // again.
    for (const bool signedIn : {false, true}) {
        if (signedIn) signIn();
        for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::fi}) {
            SCOPED_TRACE(fmt::format("{} {}", signedIn ? "connected" : "signed out", language.rawValue()));
            auto& pill = showPill(language);
            Gtk::Widget& wallet = openWallet(pill);
            Gtk::Widget& native = dynamic_cast<Gtk::Widget&>(*wallet.get_native());
            ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(native, 3)));
            EXPECT_EQ(wallet.get_width(), VornCreditsWalletPopover::width);
            // Comparing with an empty vector, rather than asking for emptiness, makes a failure
            // print the texts that were cut.
            EXPECT_EQ(cutTexts(wallet), std::vector<std::string>());
            test::writeScreenshot(wallet, test::artefactsDirectory() /
                                              fmt::format("credits-wallet-{}-{}.png",
                                                          signedIn ? "connected" : "signed-out", language.rawValue()));
            pill.popover().popdown();
            window.unset_child();
        }
    }
}

// The glyphs the pill's label is drawn with come from a rounded face, whatever the language.
TEST_F(VornCreditsWalletInLongLanguagesTest, ThePillsLabelIsDrawnInTheRoundedFace) {
    signIn();
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::fi}) {
        SCOPED_TRACE(language.rawValue());
        auto& pill = showPill(language);
        // The const label would hand out a const layout, while the Pango iterator takes a mutable
        // one. Nothing is changed through it.
        const auto layout = const_cast<Gtk::Label&>(pill.label()).get_layout();
        PangoLayoutIter* runs = pango_layout_get_iter(layout->gobj());
        std::vector<std::string> families;
        do {
            // Pango gives a null run at the end of each line, so this check is needed even for a
            // label with text.
            if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs)) {
                // This describes the font chosen for the run, not the one asked for, so a fallback
                // font shows up here. The family name belongs to the description and is copied
                // into the vector before the description is freed.
                PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
                families.emplace_back(pango_font_description_get_family(face));
                pango_font_description_free(face);
            }
        } while (pango_layout_iter_next_run(runs));
        pango_layout_iter_free(runs);
        // With no runs at all the loop below would check nothing and pass.
        ASSERT_FALSE(families.empty());
        for (const auto& family : families) EXPECT_EQ(family, vornRoundedFontFamily);
        window.unset_child();
    }
}

}  // namespace
}  // namespace vorn
