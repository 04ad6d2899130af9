/*
 * Checks the button that carries the app's version and opens the version and logs view in a sheet
 * over its window. A fixture builds the button in a host window with a logger on a temporary
 * directory. One test compares the badge's text, tooltip and feedback button across two setups;
 * the other opens the sheet, inspects it and closes it in two ways.
 */
#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/UI/VornFeedbackButton.hpp"
#include "kit/UI/VornVersionBadgeButton.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

using L = VornLanguage;

class VornVersionBadgeButtonTest : public ::testing::Test {
protected:
    void SetUp() override { VornGlassStyle::install(); }

    // Setting the new button as the host's child releases the previous one, so a returned
    // reference holds only until the next call.
    VornVersionBadgeButton& badge(L language, bool showBuild, bool showFeedback) {
        auto* made =
            Gtk::make_managed<VornVersionBadgeButton>("VornKavo", VornAppVersion{"1.4.2", "142"}, &logger,
                                                      VornProductPalette::deepCyan, language, showBuild, showFeedback);
        host.set_child(*made);
        host.present();
        EXPECT_TRUE(test::iterateMainContextUntil(test::afterFrames(host, 2)));
        return *made;
    }

    test::TemporaryDirectory directory{"vorn-version-badge"};
    // The button is given this logger's address. Declared before the host, the logger outlives the
    // window and the button in it.
    VornAppLogger logger{"VornKavo", directory / "logs"};
    Gtk::Window host;
};

TEST_F(VornVersionBadgeButtonTest, TheTooltipNamesTheBuildAndTheFeedbackButtonComesOnlyWhenAsked) {
    struct Case {
        L language;
        bool showBuild;
        bool showFeedback;
        const char* badgeText;
        const char* tooltip;
    };
    // The tooltip has the build number in both cases, while the badge shows it only when
    // `showBuild` is set.
    for (const Case& c : {
             Case{L::en, false, false, "v1.4.2", "Version v1.4.2 (142) — Click to view Release History & Logs"},
             Case{L::tr, true, true, "v1.4.2 (142)",
                  "Sürüm v1.4.2 (142) — Sürüm Geçmişi ve Logları görmek için tıklayın"},
         }) {
        auto& shown = badge(c.language, c.showBuild, c.showFeedback);
        EXPECT_TRUE(test::containsLabel(shown, c.badgeText)) << c.badgeText;
        EXPECT_NE(test::buttonNamed(shown, c.tooltip), nullptr) << c.tooltip;
        // Both sides are booleans, so a feedback button that appears unasked fails just as a
        // missing one does.
        EXPECT_EQ(test::buttonNamed(shown, VornFeedbackButton::tooltipText(c.language)) != nullptr, c.showFeedback);
        EXPECT_FALSE(shown.isPresented());
    }
    host.close();
}

// Each click opens a fresh standalone view in a sheet over the host; its close button and Escape close it.
TEST_F(VornVersionBadgeButtonTest, AClickOpensTheVersionAndLogsSheetThatClosesAgain) {
    // Logged before the sheet opens, so the fresh view has this record to show.
    logger.info("Launched", "lifecycle");
    auto& shown = badge(L::en, false, false);
    test::click(*test::buttonNamed(shown, VornVersionBadgeButton::tooltipText({"1.4.2", "142"}, L::en)));
    ASSERT_TRUE(shown.isPresented());
    auto* sheet = shown.sheet();
    EXPECT_TRUE(sheet->get_modal());
    EXPECT_EQ(sheet->get_transient_for(), &host);
    int width = 0, height = 0;
    // This reads the requested size, which does not depend on layout, so it can be checked before
    // the sheet has drawn.
    sheet->get_size_request(width, height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 560);
    ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(*sheet, 4)));
    EXPECT_TRUE(test::containsLabel(*sheet, "VornKavo · Version & Logs"));
    EXPECT_TRUE(test::containsLabel(*sheet, "Launched"));
    test::writeScreenshot(*sheet->get_child(), test::artefactsDirectory() / "version-badge-sheet-en.png");

    // Escape goes to the sheet's child, the view itself, whose close callback has to end the
    // presentation.
    EXPECT_TRUE(test::pressEscape(*sheet->get_child()));
    EXPECT_FALSE(shown.isPresented());

    // Opening again after a close shows that the button can be reused. The sheet is fetched anew
    // below, as the earlier pointer belongs to the closed one.
    shown.presentSheet();
    ASSERT_TRUE(shown.isPresented());
    test::click(*test::buttonNamed(*shown.sheet(), "Close"));
    EXPECT_FALSE(shown.isPresented());
    host.close();
}

}  // namespace
}  // namespace vorn
