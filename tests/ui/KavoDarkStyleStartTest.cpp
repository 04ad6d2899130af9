// The application starts dark with libadwaita's style sheets on the toolkit's empty theme, so the
// toolkit parses no default theme of its own, follows the system's high contrast, and leaves a theme
// the user named to the toolkit. That libadwaita parses its base sheet once, not again for the dark
// scheme, no interface shows: bench/startup-time.sh measures it.

#include <adwaita.h>
#include <gtest/gtest.h>

#include <giomm/settings.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/App/KavoDarkStyleStart.hpp"
#include "kit/System/VornProcessEnvironment.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

std::string themeName() {
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_for_display(gdk_display_get_default()), "gtk-theme-name", &name, nullptr);
    std::string kept = name ? name : "";
    g_free(name);
    return kept;
}

// A dimmed label shown in a window, as libadwaita's sheets draw it.
struct DimLabelWindow {
    Gtk::Window window;
    Gtk::Box box;
    Gtk::Label label{"██████"};

    DimLabelWindow() {
        label.add_css_class("dim-label");
        box.append(label);
        window.set_child(box);
        window.present();
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return window.get_mapped() && label.get_width() > 0; }));
    }
    ~DimLabelWindow() { window.destroy(); }

    // The brightest red of the label's pixels: its text's colour through its opacity.
    int brightestRed() {
        const test::WidgetPixels pixels(box);
        int brightest = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                brightest = std::max(brightest, static_cast<int>((pixels.at(x, y) >> 16) & 0xff));
        return brightest;
    }
};

// The colour GTK gives the label's text now.
GdkRGBA textColour(Gtk::Label& label) {
    GdkRGBA colour;
    gtk_style_context_get_color(gtk_widget_get_style_context(GTK_WIDGET(label.gobj())), &colour);
    return colour;
}

// The sheets are libadwaita 1.2's internals: on any other version, with a theme the user named or without
// the sheets, libadwaita starts its own way.
TEST(KavoDarkStyleStart, InstallsTheSheetsItselfOnlyOnTheLibadwaitaItWasWrittenFor) {
    struct Case {
        KavoDarkStyleStart::Conditions conditions;
        bool installs;
    };
    const Case cases[] = {
        {{.major = 1, .minor = 2, .userNamedTheme = false, .sheetsFound = true}, true},
        {{.major = 1, .minor = 3, .userNamedTheme = false, .sheetsFound = true}, false},
        {{.major = 1, .minor = 1, .userNamedTheme = false, .sheetsFound = true}, false},
        {{.major = 2, .minor = 2, .userNamedTheme = false, .sheetsFound = true}, false},
        {{.major = 0, .minor = 2, .userNamedTheme = false, .sheetsFound = true}, false},
        {{.major = 1, .minor = 2, .userNamedTheme = true, .sheetsFound = true}, false},
        {{.major = 1, .minor = 2, .userNamedTheme = false, .sheetsFound = false}, false},
    };
    for (const auto& c : cases) {
        const auto& [major, minor, userNamedTheme, sheetsFound] = c.conditions;
        EXPECT_EQ(KavoDarkStyleStart::installsSheets(c.conditions), c.installs)
            << major << "." << minor << " theme named " << userNamedTheme << " sheets found " << sheetsFound;
    }
}

TEST(KavoDarkStyleStart, StartsDarkWithLibadwaitasSheetsAndNamesNoThemeForTheProgramsItStarts) {
    g_unsetenv("GTK_THEME");
    auto style = std::make_unique<KavoDarkStyleStart>();
    EXPECT_STREQ(g_getenv("GTK_THEME"), "Adwaita-empty") << "the toolkit starts on the empty theme";
    style->start(gdk_display_get_default());
    // The name stays, as other threads run now; the programs it starts get the desktop's environment.
    EXPECT_STREQ(g_getenv("GTK_THEME"), "Adwaita-empty");
    const auto started = VornProcessEnvironment::forStartedPrograms();
    EXPECT_TRUE(
        std::ranges::none_of(started, [](const std::string& entry) { return entry.starts_with("GTK_THEME="); }));
    EXPECT_TRUE(adw_style_manager_get_dark(adw_style_manager_get_default()));
    EXPECT_EQ(themeName(), "Adwaita-empty");

    DimLabelWindow shown;
    EXPECT_GT(textColour(shown.label).red, 0.9) << "the dark scheme's text is light";
    EXPECT_GT(textColour(shown.label).blue, 0.9);
    // Dimmed to 55 % on the dark window.
    EXPECT_LT(shown.brightestRed(), 190);

    // Its sheets go with it, so that a later start does not stack its own on them.
    style.reset();
    const int dimmed = shown.brightestRed();
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return shown.brightestRed() > dimmed + 40; }))
        << "the dimmed text stayed at " << shown.brightestRed() << ", colour " << textColour(shown.label).red;
}

TEST(KavoDarkStyleStart, TheSystemsHighContrastBringsLibadwaitasHighContrastSheet) {
    g_unsetenv("GTK_THEME");
    KavoDarkStyleStart style;
    style.start(gdk_display_get_default());
    DimLabelWindow shown;
    const int dimmed = shown.brightestRed();

    auto accessibility = Gio::Settings::create("org.gnome.desktop.a11y.interface");
    accessibility->set_boolean("high-contrast", true);
    ASSERT_TRUE(test::iterateMainContextUntil(
        [] { return adw_style_manager_get_high_contrast(adw_style_manager_get_default()) != FALSE; }));
    // The high-contrast sheet dims to 90 % only.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return shown.brightestRed() > dimmed + 40; }))
        << "dimmed text stayed at " << dimmed;
    accessibility->reset("high-contrast");
}

TEST(KavoDarkStyleStart, ThemeTheUserNamedIsLeftToTheToolkit) {
    g_setenv("GTK_THEME", "Adwaita:dark", TRUE);
    KavoDarkStyleStart style;
    style.start(gdk_display_get_default());
    EXPECT_STREQ(g_getenv("GTK_THEME"), "Adwaita:dark");
    EXPECT_NE(themeName(), "Adwaita-empty");
    g_unsetenv("GTK_THEME");
}

}  // namespace
}  // namespace vorn
