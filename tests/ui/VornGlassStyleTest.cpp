/*
 * Checks the style sheet shared by the design kit and the generated sheet behind per-widget rules.
 * The first test feeds the whole shared sheet to a real GTK parser, the second compares scoped
 * selectors as plain text, and the third styles live widgets and reads back their classes and
 * computed colours. The third test builds on the generated sheet's text as it goes, so the order
 * of its steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include "kit/Design/VornGeneratedStyleSheet.hpp"
#include "kit/Design/VornGlassStyle.hpp"

using namespace vorn;

TEST(VornGlassStyle, SheetParsesWithoutErrorsAndCarriesTheTokens) {
    auto provider = Gtk::CssProvider::create();
    std::vector<std::string> errors;
    // Connected before the load, because the parser reports its errors while `load_from_data`
    // runs.
    provider->signal_parsing_error().connect(
        [&](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
            errors.push_back(section->to_string() + ": " + error.what());
        });
    const auto sheet = VornGlassStyle::sheet();
    provider->load_from_data(sheet);
    // GoogleTest evaluates the streamed message only when the check fails, so `front()` is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(sheet.find("rgba(255,255,255,0.060)"), std::string::npos);  // surface1
    EXPECT_NE(sheet.find("rgba(56,232,255,1.000)"), std::string::npos);   // the deepCyan accent
}

// The class goes into the first compound of each selector, after the element name or star and
// before other classes and pseudo-classes: `button:checked` becomes `button.c:checked`. Later
// compounds, such as `trough`, stay as written.
TEST(VornGeneratedStyleSheet, BindsTheLeadingPartOfEverySelectorToTheClass) {
    const struct {
        const char* sheet;
        const char* scoped;
    } cases[] = {
        {"* {color: red;}", "*.c {color: red;}\n"},
        {" *.on label, button:checked { x: 1; } label.on{y:2}",
         "*.c.on label, button.c:checked { x: 1; }\nlabel.c.on {y:2}\n"},
        {"progressbar > trough > progress {z:3}", "progressbar.c > trough > progress {z:3}\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(VornGeneratedStyleSheet::scoped(c.sheet, "c"), c.scoped) << c.sheet;
}

TEST(VornGeneratedStyleSheet, WidgetsShareClassesAndLaterRulesWin) {
    Gtk::Window window;
    Gtk::Box first, second;
    Gtk::Label inner("inside");
    first.append(inner);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    column->append(first);
    column->append(second);
    window.set_child(*column);
    VornGlassStyle::applyOwnRules(first, "color: rgb(255,0,0);");
    VornGlassStyle::applyOwnRules(second, "color: rgb(255,0,0);");
    EXPECT_EQ(first.get_css_classes(), second.get_css_classes());  // one class for equal rules
    // Taken while the red rule is already in the text, so the later growth comes from the blue and
    // green rules.
    const auto sheetBefore = VornGeneratedStyleSheet::text();

    VornGlassStyle::applyOwnSheet(first, "* { color: rgb(0,0,255); } * label { color: rgb(0,255,0); }");
    EXPECT_NE(first.get_css_classes(), second.get_css_classes());
    const auto classes = first.get_css_classes();
    EXPECT_EQ(std::count_if(classes.begin(), classes.end(),
                            [](const Glib::ustring& name) { return name.raw().starts_with("vorn-rules-"); }),
              1);  // the earlier class made way
    window.present();
    auto colour = [](Gtk::Widget& widget) { return widget.get_style_context()->get_color(); };
    EXPECT_DOUBLE_EQ(colour(first).get_blue(), 1.0);
    EXPECT_DOUBLE_EQ(colour(second).get_red(), 1.0);
    EXPECT_DOUBLE_EQ(colour(inner).get_green(), 1.0);  // the rules reach into the widget

    // `second` already carries this rule. The fresh box below asks for it too, and the text must
    // stay the same.
    VornGlassStyle::applyOwnRules(second, "color: rgb(255,0,0);");
    const auto sheetAfter = VornGeneratedStyleSheet::text();
    VornGlassStyle::applyOwnRules(*Gtk::make_managed<Gtk::Box>(), "color: rgb(255,0,0);");
    EXPECT_EQ(VornGeneratedStyleSheet::text(), sheetAfter);  // nothing new to load
    EXPECT_GT(sheetAfter.size(), sheetBefore.size());
    window.close();
}
