/*
 * Checks the view that shows the app's version, its release notes and a filtered runtime log, by
 * reading its labels and pressing its buttons as a user would. A fixture supplies a logger writing
 * into a temporary directory, seeded with one record at each of three levels, and a window to lay
 * the view out in. The tests change the log through the logger or the view's buttons and then read
 * the widget tree, the clipboard or the disk. Layout is judged after some frames have been drawn,
 * since text positions and widths mean nothing before that.
 */
#include <gtest/gtest.h>

#include <gdkmm/clipboard.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <optional>
#include <string>

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornVersionAndLogsView.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

using L = VornLanguage;

// Searches depth first, starting with `root` itself, and returns the first toggle button that
// holds a label with this title, or null when there is none. Callers dereference the result
// directly, so they must pass a title the view is known to show.
Gtk::ToggleButton* segment(Gtk::Widget& root, const std::string& title) {
    if (auto* toggle = dynamic_cast<Gtk::ToggleButton*>(&root); toggle && test::containsLabel(*toggle, title))
        return toggle;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = segment(*child, title)) return found;
    return nullptr;
}

std::string clipboardText(Gtk::Widget& widget) {
    std::optional<std::string> text;
    auto clipboard = widget.get_clipboard();
    // The read completes on the main loop, so the wait below has to run it before there is a text
    // to return.
    clipboard->read_text_async(
        [&](const Glib::RefPtr<Gio::AsyncResult>& result) { text = clipboard->read_text_finish(result); });
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return text.has_value(); }));
    // A read that never finishes has already failed the expectation; the empty string lets the
    // test go on to its own comparison.
    return text.value_or("");
}

class VornVersionAndLogsViewTest : public ::testing::Test {
protected:
    // One record per level gives the ERROR filter one line to keep and two to drop. The warning is
    // long so that a wrapping line is part of the layout.
    void SetUp() override {
        VornGlassStyle::install();
        logger.info("Launched", "lifecycle");
        logger.warn("Favicon fetch was slow for a service with a rather long name that wraps", "network");
        logger.error("Failed to save settings: disk full", "storage");
    }

    // Shows the view at the width the settings sheet gives it and waits until it has drawn.
    void show(VornVersionAndLogsView& view, int width = 593, int height = 600) {
        window.set_default_size(width, height);
        window.add_css_class("vorn-window");
        window.set_child(view);
        window.present();
        // A failed ASSERT leaves this helper and not the test that called it, so the calling test
        // still runs its remaining checks.
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 4)));
    }
    // The null close callback selects the form without a header. With the empty release list the
    // view still shows the shipped notes, which the first test looks for. The widget is managed,
    // so the window that takes it as a child owns it.
    VornVersionAndLogsView& embedded(L language) {
        return *Gtk::make_managed<VornVersionAndLogsView>("VornKavo", VornAppVersion{"1.4.2", "142"}, logger,
                                                          VornProductPalette::deepCyan, language,
                                                          std::vector<VornReleaseLogRecord>{}, nullptr);
    }

    // The order of these members matters: the logger's path is built from the directory, and
    // destruction runs in reverse, so the window goes first and the directory last.
    test::TemporaryDirectory directory{"vorn-logs-ui"};
    VornAppLogger logger{"VornKavo", directory / "logs"};
    Gtk::Window window;
};

TEST_F(VornVersionAndLogsViewTest, ShowsTheVersionTheReleasesAndTheFilteredLog) {
    auto& view = embedded(L::en);
    show(view);
    for (const char* text :
         {"Version & Release Info", "v1.4.2", "#142", "Send Feedback & Ideas", "vornkavo.log", "v1.0.0",
          "First Linux release of VornKavo.", "Rotating Runtime Logs", "Launched", "[storage]"})
        EXPECT_TRUE(test::containsLabel(view, text)) << text;

    // ERROR is a minimum level: the "Launched" info record drops out while the storage error
    // stays.
    test::click(*segment(view, "ERROR"));
    EXPECT_EQ(view.state().selectedMinLevel(), VornLogLevel::error);
    EXPECT_FALSE(test::containsLabel(view, "Launched"));
    EXPECT_TRUE(test::containsLabel(view, "Failed to save settings: disk full"));
    EXPECT_FALSE(segment(view, "All")->get_active());

    // The new record is at the selected level, so the filter cannot be what hides it once the list
    // is refreshed.
    logger.error("Written while shown", "storage");
    test::click(*test::buttonNamed(view, "Refresh logs"));
    EXPECT_TRUE(test::containsLabel(view, "Written while shown"));

    test::click(*test::buttonNamed(view, "Copy"));
    // The copy follows the filter: it has to equal the logger's own export at the error level, not
    // the whole log.
    EXPECT_EQ(clipboardText(view), logger.exportPlainText(250, VornLogLevel::error));
    EXPECT_TRUE(test::containsLabel(view, "Copied"));

    test::click(*test::buttonNamed(view, "Clear"));
    // Clearing deletes the current log file from disk, not just the rows, and leaves the chosen
    // level selected.
    EXPECT_FALSE(std::filesystem::exists(logger.currentLogFileURL()));
    EXPECT_TRUE(test::containsLabel(view, "No runtime log entries match the filter yet."));
    EXPECT_TRUE(segment(view, "ERROR")->get_active());
    window.close();
}

TEST_F(VornVersionAndLogsViewTest, OnlyTheStandaloneFormHasAHeaderAndClosesOnEscape) {
    auto& plain = embedded(L::tr);
    EXPECT_FALSE(test::containsLabel(plain, "VornKavo · Sürüm & Loglar"));
    EXPECT_FALSE(test::pressEscape(plain));

    // The callback only counts, so Escape does not take the view away and the close button can
    // still be pressed: one call from each makes 2.
    int closed = 0;
    auto* standalone = Gtk::make_managed<VornVersionAndLogsView>(
        "VornKavo", VornAppVersion{"1.4.2", "142"}, logger, VornProductPalette::deepCyan, L::tr,
        std::vector<VornReleaseLogRecord>{}, [&] { ++closed; });
    EXPECT_TRUE(test::containsLabel(*standalone, "VornKavo · Sürüm & Loglar"));
    EXPECT_TRUE(test::pressEscape(*standalone));
    test::click(*test::buttonNamed(*standalone, "Kapat"));
    EXPECT_EQ(closed, 2);
}

// In Arabic, Persian and Hebrew each line of the shipped release notes reads from the right, its bullet at the right
// edge before the words, the line that opens with "Control API" too.
TEST_F(VornVersionAndLogsViewTest, ARightToLeftLanguageSetsEveryReleaseBulletAtTheRight) {
    for (const VornLanguage language : {L::ar, L::fa, L::he}) {
        // The window's own form, on its ground, for the picture.
        auto& view = *Gtk::make_managed<VornVersionAndLogsView>("VornKavo", VornAppVersion{"1.4.2", "142"}, logger,
                                                                VornProductPalette::deepCyan, language,
                                                                std::vector<VornReleaseLogRecord>{}, [] {});
        VornLayoutDirection::apply(view, language);
        show(view);
        int bullets = 0;
        // The search serves as a walk over the tree: the predicate returns false for each label,
        // so it never stops early, and the result is ignored.
        test::findWidget<Gtk::Label>(view, [&](Gtk::Label& label) {
            if (!label.has_css_class("vorn-logs-release-detail")) return false;
            ++bullets;
            const std::string text = label.get_text();
            SCOPED_TRACE(std::string(language.rawValue()) + ": " + text);
            PangoLayout* layout = label.get_layout()->gobj();
            EXPECT_EQ(pango_layout_line_get_resolved_direction(pango_layout_get_line_readonly(layout, 0)),
                      PANGO_DIRECTION_RTL);
            // Pango reports a right-to-left character with its x at the right edge and a negative
            // width. Taking the smaller end gives the left edge either way: x 100 with width -8
            // yields 92.
            const auto left = [&](std::size_t index) {
                PangoRectangle at;
                pango_layout_index_to_pos(layout, static_cast<int>(index), &at);
                return std::min(at.x, at.x + at.width);
            };
            // A wrapped line starts again at the right edge, level with the bullet, so only
            // characters on the first line can be compared with it.
            const auto onFirstLine = [&](std::size_t index) {
                int line = 0, x = 0;
                pango_layout_index_to_line_x(layout, static_cast<int>(index), 0, &line, &x);
                return line == 0;
            };
            const std::string bullet = "\u2022";
            EXPECT_TRUE(text.starts_with(bullet));
            for (std::size_t at = bullet.size(); at < text.size() && onFirstLine(at); ++at) {
                // These are invisible direction marks, three bytes each in UTF-8, with no visible
                // place of their own to compare.
                const bool mark = text.compare(at, 3, "\u200F") == 0 || text.compare(at, 3, "\u2068") == 0 ||
                                  text.compare(at, 3, "\u2069") == 0;
                // Bytes of the form 10xxxxxx continue a character and are skipped. An Arabic alef
                // is D8 A7: D8 masks to C0 and is tested, A7 masks to 80 and is not.
                if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && !mark) {
                    EXPECT_GT(left(0), left(at)) << "byte " << at;
                }
            }
            return false;
        });
        // Without a minimum count, a view with no matching labels would pass, as the checks above
        // would not run at all.
        EXPECT_GE(bullets, 4);
        test::writeScreenshot(view, test::artefactsDirectory() /
                                        ("version-and-logs-releases-" + std::string(language.rawValue()) + ".png"));
        // Frees the window for the next language's view.
        window.unset_child();
    }
    window.close();
}

// The chips, the release's tags and the title in the language, the build number in its digits, and nothing cut.
TEST_F(VornVersionAndLogsViewTest, PicturesInSixLanguages) {
    VornReleaseLogRecord release;
    release.timestamp = "2026-12-13T12:00:00Z";
    release.app = "VornKavo";
    release.bumpKind = "major";
    release.section = "Added";
    release.summary = "First Linux release of VornKavo.";
    for (const VornLanguage language : {L::en, L::tr, L::ar, L::fa, L::ru, L::fr}) {
        // A new window for each language keeps the width one language needed from carrying over to
        // the next.
        Gtk::Window shown;
        shown.add_css_class("vorn-window");
        shown.set_default_size(593, 640);
        auto* view = Gtk::make_managed<VornVersionAndLogsView>("VornKavo", VornAppVersion{"1.4.2", "142"}, logger,
                                                               VornProductPalette::deepCyan, language,
                                                               std::vector<VornReleaseLogRecord>{release}, [] {});
        VornLayoutDirection::apply(*view, language);
        shown.set_child(*view);
        shown.present();
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(shown, 6)));
        // The content fits the width it is given: nothing is pushed past the edge.
        EXPECT_LE(shown.get_width(), 593 + 1) << language.rawValue();
        const auto build = VornTextLine(language).text(vornText("Build", "Derleme", language)).colon().str();
        EXPECT_TRUE(test::containsLabel(*view, build)) << build;
        EXPECT_TRUE(test::containsLabel(*view, "#" + VornNumberFormat::of(language).figures("142")));
        // Outside English, the untranslated word must not be left anywhere in the view.
        EXPECT_TRUE(language == L::en || !test::containsLabel(*view, "Build:")) << language.rawValue();
        // Only the log file's name is held to this; other labels may be shortened without failing
        // the test.
        const bool ellipsized = test::findWidget<Gtk::Label>(*view, [](Gtk::Label& label) {
                                    return label.get_mapped() && label.get_layout()->is_ellipsized() &&
                                           label.has_css_class("vorn-logs-file-name");
                                }) != nullptr;
        EXPECT_FALSE(ellipsized) << "the log file's name is cut in " << language.rawValue();
        test::writeScreenshot(
            *view, test::artefactsDirectory() / ("version-and-logs-" + std::string(language.rawValue()) + ".png"));
        shown.close();
    }
}

}  // namespace
}  // namespace vorn
