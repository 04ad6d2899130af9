// Text is shaped in the language it is written in: the interface language, whatever the process's
// locale says, and the language a holder keeps for text that is not in the interface language.

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "kit/Design/VornLanguageMenuButton.hpp"
#include "kit/Design/VornTextLanguage.hpp"
#include "support/unit/MainLoopWait.hpp"

using namespace vorn;

namespace {

// The languages Pango shapes the runs of a label's text in.
std::vector<std::string> runLanguages(Gtk::Label& label) {
    std::vector<std::string> languages;
    PangoLayoutIter* runs = pango_layout_get_iter(label.get_layout()->gobj());
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs))
            languages.emplace_back(pango_language_to_string(run->item->analysis.language));
    } while (pango_layout_iter_next_run(runs));
    pango_layout_iter_free(runs);
    return languages;
}

// The language the text fields and labels under `root` are laid out in, one entry per widget.
void textLanguages(GtkWidget* root, std::vector<std::string>& out) {
    if (GTK_IS_LABEL(root) || GTK_IS_TEXT(root))
        out.emplace_back(pango_language_to_string(pango_context_get_language(gtk_widget_get_pango_context(root))));
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        textLanguages(child, out);
}

std::vector<std::string> textLanguages(Gtk::Widget& root) {
    std::vector<std::string> out;
    textLanguages(root.gobj(), out);
    return out;
}

Gtk::Popover* popoverOf(Gtk::Widget& holder) {
    for (auto* child = holder.get_first_child(); child; child = child->get_next_sibling())
        if (auto* popover = dynamic_cast<Gtk::Popover*>(child)) return popover;
    return nullptr;
}

// A label that notes the language its text is laid out in each time GTK measures it.
class MeasuredLabel : public Gtk::Label {
public:
    explicit MeasuredLabel(const Glib::ustring& text) : Gtk::Label(text) {}
    mutable std::vector<std::string> measuredIn;

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override {
        auto* context = gtk_widget_get_pango_context(const_cast<GtkWidget*>(GTK_WIDGET(gobj())));
        measuredIn.emplace_back(pango_language_to_string(pango_context_get_language(context)));
        Gtk::Label::measure_vfunc(orientation, forSize, minimum, natural, minimumBaseline, naturalBaseline);
    }
};

}  // namespace

// Shaped only once shown, a label was measured in the locale's language first and then again in the
// interface's, with its fonts looked up twice.
TEST(VornTextLanguage, AWindowsTextIsInTheInterfaceLanguageFromItsFirstMeasuring) {
    VornTextLanguage::follow(VornLanguage::tr);
    Gtk::Window window;
    auto* label = Gtk::make_managed<MeasuredLabel>("Bildirim Akışı");
    window.set_child(*label);
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return window.get_mapped() && label->get_width() > 0; }));
    ASSERT_FALSE(label->measuredIn.empty());
    EXPECT_EQ(std::count(label->measuredIn.begin(), label->measuredIn.end(), "tr"),
              static_cast<std::ptrdiff_t>(label->measuredIn.size()))
        << "first measured in " << label->measuredIn.front();
    window.destroy();
}

TEST(VornTextLanguage, TextFollowsTheInterfaceLanguageAndAKeptHolderKeepsItsOwn) {
    VornTextLanguage::follow(VornLanguage::tr);
    Gtk::Window window;
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    auto* title = Gtk::make_managed<Gtk::Label>("Gizlilik Kilidi");
    column->append(*title);
    // A browser identity, as the service editor holds it.
    auto* identity = Gtk::make_managed<Gtk::Entry>();
    identity->set_text("Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0");
    VornTextLanguage::keep(*identity, "en");
    column->append(*identity);
    auto* languages = Gtk::make_managed<VornLanguageMenuButton>(VornLanguage::tr, [](const VornLanguageSelection&) {});
    column->append(*languages);
    window.set_child(*column);
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return window.get_mapped() && title->get_width() > 0; }));

    // Shaped as Turkish, the process's locale notwithstanding; the identity's text stays English.
    EXPECT_EQ(runLanguages(*title), std::vector<std::string>{"tr"});
    EXPECT_EQ(textLanguages(*identity), std::vector<std::string>{"en"});

    // The list of language names, made when it opens, is shaped in English beside a Turkish interface.
    languages->popup();
    Gtk::Popover* list = nullptr;
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return (list = popoverOf(*languages)) && list->get_mapped(); }));
    const auto listed = textLanguages(*list);
    ASSERT_GT(listed.size(), 30u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "en"), static_cast<std::ptrdiff_t>(listed.size()));
    languages->popdown();

    // Text shown while the interface was Turkish takes the new language with it; kept ones stay.
    VornTextLanguage::follow(VornLanguage::en);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return title->get_width() > 0; }));
    EXPECT_EQ(runLanguages(*title), std::vector<std::string>{"en"});
    EXPECT_EQ(textLanguages(*identity), std::vector<std::string>{"en"});
    VornTextLanguage::follow(VornLanguage::ar);
    EXPECT_EQ(textLanguages(*column)[0], "ar");
    EXPECT_EQ(textLanguages(*identity), std::vector<std::string>{"en"});
    window.destroy();
}
