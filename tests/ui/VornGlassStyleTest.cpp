#include <gtest/gtest.h>

#include <gtkmm/cssprovider.h>

#include "kit/Design/VornGlassStyle.hpp"

using namespace vorn;

TEST(VornGlassStyle, SheetParsesWithoutErrorsAndCarriesTheTokens) {
    auto provider = Gtk::CssProvider::create();
    std::vector<std::string> errors;
    provider->signal_parsing_error().connect(
        [&](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
            errors.push_back(section->to_string() + ": " + error.what());
        });
    const auto sheet = VornGlassStyle::sheet();
    provider->load_from_data(sheet);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(sheet.find("rgba(255,255,255,0.060)"), std::string::npos);  // surface1
    EXPECT_NE(sheet.find("rgba(56,232,255,1.000)"), std::string::npos);   // the deepCyan accent
}
