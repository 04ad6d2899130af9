#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <giomm/resource.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;

namespace {

// The application's sheet as GTK parsed it, imports included, and the errors it reported.
struct ParsedSheet {
    std::string text;
    std::vector<std::string> errors;
};

ParsedSheet parsedSheet() {
    ParsedSheet parsed;
    auto provider = Gtk::CssProvider::create();
    provider->signal_parsing_error().connect(
        [&](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
            parsed.errors.push_back(section->to_string() + ": " + error.what());
        });
    VornGlassStyle::loadInto(*provider);
    parsed.text = provider->to_string();
    return parsed;
}

std::string resourceText(const std::string& file) {
    parsedSheet();  // registers the bundle
    const auto bytes = Gio::Resource::lookup_data_global("/org/vornkavo/style/" + file);
    gsize size = 0;
    const auto* data = static_cast<const char*>(bytes->get_data(size));
    return {data, size};
}

// The vorn- and kavo- classes and the status- state classes the sources under app/ and kit/ add to
// widgets, directly or through the builders that take a class: every such name in quotes, except where
// it names a data key, a quark, an action group or a thread.
std::set<std::string> classesTheCodeAdds() {
    const std::regex literal(R"re("((?:vorn|kavo|status)-[a-z0-9-]*[a-z0-9])")re");
    const std::regex otherName("quark|_data|action_group|setname|Key = ");
    std::set<std::string> classes;
    for (const char* folder : {"app", "kit"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(test::sourceDirectory() / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".hpp") continue;
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);) {
                if (std::regex_search(line, otherName)) continue;
                for (std::sregex_iterator match(line.begin(), line.end(), literal), end; match != end; ++match)
                    classes.insert((*match)[1]);
            }
        }
    return classes;
}

}  // namespace

TEST(VornStyleSheet, ParsesWithoutErrorsWithEveryImportedPart) {
    const auto sheet = parsedSheet();
    EXPECT_TRUE(sheet.errors.empty()) << sheet.errors.front();
    // One rule of the shared look and one of an area's part: the imports were followed.
    EXPECT_NE(sheet.text.find(".vorn-glass-card"), std::string::npos);
    EXPECT_NE(sheet.text.find(".kavo-feed-chip"), std::string::npos);
}

// A class the code adds but the sheet lacks styles nothing: a typo, or a rule lost in a move.
TEST(VornStyleSheet, CarriesEveryClassTheCodeAdds) {
    // Classes that only mark a widget for finding it (in the tests and the window's lookups), never for its looks.
    const std::set<std::string> markers = {"vorn-credits-pill", "vorn-load-error",       "vorn-main-menu",
                                           "vorn-memory-card",  "vorn-memory-pill",      "vorn-suite-actions",
                                           "vorn-tray-popover", "vorn-tray-popover-view"};
    const auto sheet = parsedSheet().text;
    const auto classes = classesTheCodeAdds();
    ASSERT_GT(classes.size(), 50U);  // the sources were found
    for (const auto& name : classes) {
        const bool styled = std::regex_search(sheet, std::regex("\\." + name + "(?![a-z0-9-])"));
        EXPECT_NE(styled, markers.contains(name))
            << name << (styled ? " is styled, yet listed as a marker" : " is not in the style sheet");
    }
}

// The sheet's colour names carry the tokens the drawing code uses, so both paint one colour.
TEST(VornStyleSheet, NamedColoursAreTheTokens) {
    using T = VornGlassTokens;
    const struct {
        const char* name;
        VornColor colour;
    } tokens[] = {
        {"vorn_surface1", T::surface1},
        {"vorn_surface2", T::surface2},
        {"vorn_surface3", T::surface3},
        {"vorn_border_subtle", T::borderSubtle},
        {"vorn_border_strong", T::borderStrong},
        {"vorn_text_primary", T::textPrimary},
        {"vorn_text_secondary", T::textSecondary},
        {"vorn_text_muted", T::textMuted},
        {"vorn_success", T::success},
        {"vorn_warning", T::warning},
        {"vorn_danger", T::danger},
        {"vorn_accent_violet", T::accentViolet},
        {"vorn_accent_cyan", T::accentCyan},
        {"vorn_accent", accentColor(VornProductPalette::deepCyan)},
        {"vorn_ground", groundStops(VornProductPalette::deepCyan).middle},
    };
    const auto text = resourceText("tokens.css");
    for (const auto& token : tokens)
        EXPECT_NE(text.find(std::string("@define-color ") + token.name + " " + token.colour.css() + ";"),
                  std::string::npos)
            << token.name;
}

TEST(VornComputedStyle, WidgetsShareClassesLaterValuesReplaceEarlierOnesAndPartsReachInside) {
    Gtk::Window window;
    Gtk::Box first, second;
    Gtk::Label inner("inside");
    first.append(inner);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    column->append(first);
    column->append(second);
    window.set_child(*column);
    const auto computedClasses = [](Gtk::Widget& widget) {
        std::vector<std::string> names;
        for (const auto& name : widget.get_css_classes())
            if (name.raw().starts_with("vorn-computed-")) names.push_back(name);
        return names;
    };
    VornComputedStyle::set(first, {{"color", "rgb(255,0,0)"}});
    VornComputedStyle::set(second, {{"color", "rgb(255,0,0)"}});
    EXPECT_EQ(computedClasses(first), computedClasses(second));  // one class for equal values
    ASSERT_EQ(computedClasses(first).size(), 1U);

    VornComputedStyle::set(first, {{"color", "rgb(0,0,255)"}, {"color", "rgb(0,255,0)", " label"}});
    EXPECT_NE(computedClasses(first), computedClasses(second));
    EXPECT_EQ(computedClasses(first).size(), 1U);  // the earlier class made way
    first.add_css_class("on");
    VornComputedStyle::set(second, {{"font-size", "20px"}, {"color", "rgb(0,0,255)", ".on"}});
    window.present();
    auto colour = [](Gtk::Widget& widget) { return widget.get_style_context()->get_color(); };
    EXPECT_DOUBLE_EQ(colour(first).get_blue(), 1.0);   // the later colour replaced the red one
    EXPECT_DOUBLE_EQ(colour(inner).get_green(), 1.0);  // the part reaches into the widget
    EXPECT_DOUBLE_EQ(colour(second).get_red(), 1.0);   // kept with a new property beside it
    second.add_css_class("on");
    EXPECT_DOUBLE_EQ(colour(second).get_blue(), 1.0);  // a state's value applies in that state
    window.close();
}
