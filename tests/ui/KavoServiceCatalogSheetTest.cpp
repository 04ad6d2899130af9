#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/window.h>

#include "app/ViewState/KavoCatalogSheetState.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoServiceCatalogSheet.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "core/Services/KavoBuiltInServiceTemplates.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornScrollIntoView.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/UnresolvableHost.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/WholeInView.hpp"
#include "ui/WindowScreenshot.hpp"
#include "ui/WordsOnLines.hpp"

namespace vorn::test::workspace {
namespace {

bool iterateUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

void collect(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& visit) {
    visit(root);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) collect(*child, visit);
}

bool showsLabel(Gtk::Widget& root, const std::string& text) {
    bool found = false;
    collect(root, [&](Gtk::Widget& widget) {
        if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
            found = found || (label->get_text().raw() == text && label->is_drawable());
    });
    return found;
}

// The buttons whose tooltip or label reads `text`; cards carry their template's name as tooltip.
Gtk::Button* buttonNamed(Gtk::Widget& root, const std::string& text) {
    Gtk::Button* found = nullptr;
    collect(root, [&](Gtk::Widget& widget) {
        auto* button = dynamic_cast<Gtk::Button*>(&widget);
        if (!found && button &&
            (VornTooltip::text(*button).raw() == text || button->get_label().raw() == text ||
             showsLabel(*button, text)))
            found = button;
    });
    return found;
}

Gtk::Entry* entryWithPlaceholder(Gtk::Widget& root, const std::string& placeholder) {
    Gtk::Entry* found = nullptr;
    collect(root, [&](Gtk::Widget& widget) {
        if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget);
            entry && entry->get_placeholder_text().raw() == placeholder)
            found = entry;
    });
    return found;
}

Gtk::Label* findLabel(Gtk::Widget& root, const std::string& text) {
    Gtk::Label* found = nullptr;
    collect(root, [&](Gtk::Widget& widget) {
        if (auto* label = dynamic_cast<Gtk::Label*>(&widget); !found && label && label->get_text().raw() == text)
            found = label;
    });
    return found;
}

int cardCount(Gtk::Widget& root) {
    int count = 0;
    collect(root, [&](Gtk::Widget& widget) { count += dynamic_cast<Gtk::FlowBoxChild*>(&widget) != nullptr; });
    return count;
}

void click(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// Runs the shortcut the window has for a bare Escape, as the key would; whether there was one.
bool pressEscape(Gtk::Window& window) {
    const auto controllers = window.observe_controllers();
    for (guint i = 0; i < controllers->get_n_items(); ++i) {
        const auto shortcuts = std::dynamic_pointer_cast<Gtk::ShortcutController>(controllers->get_object(i));
        for (guint j = 0; shortcuts && j < shortcuts->get_n_items(); ++j) {
            const auto shortcut = std::dynamic_pointer_cast<Gtk::Shortcut>(shortcuts->get_object(j));
            const auto trigger = std::dynamic_pointer_cast<Gtk::KeyvalTrigger>(shortcut->get_trigger());
            if (trigger && trigger->get_keyval() == GDK_KEY_Escape && trigger->get_modifiers() == Gdk::ModifierType{})
                return gtk_shortcut_action_activate(shortcut->get_action()->gobj(), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                                    GTK_WIDGET(window.gobj()), nullptr);
        }
    }
    return false;
}

KavoServiceCatalogSheet* openSheet() {
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (auto* sheet = dynamic_cast<KavoServiceCatalogSheet*>(toplevel); sheet && sheet->get_visible()) return sheet;
    return nullptr;
}

class KavoServiceCatalogSheetTest : public WorkspaceFixture {
protected:
    SettingsSheetServices sheetServices;
    void SetUp() override {
        // The application's style sheet, as the application installs it.
        VornGlassStyle::install();
        make();
        window.set_default_size(1100, 720);
        window.set_child(*Gtk::make_managed<KavoMainView>(
            *vm, [](const VornUUID&) -> GtkWidget* { return nullptr; }, Glib::RefPtr<Gio::MenuModel>{},
            sheetServices.with(scheduler)));
        window.present();
        ASSERT_TRUE(iterateUntil([this] { return window.get_mapped(); }));
    }
    void TearDown() override {
        window.destroy();
        // Arabic turns the default direction for every widget made later.
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
    }

    KavoServiceCatalogSheet& present() {
        vm->serviceAdding().sheets.showCatalog();
        EXPECT_TRUE(iterateUntil([] { return openSheet() != nullptr; }));
        return *openSheet();
    }
    // The sheet has gone once the flag is down and its window is no longer shown.
    bool closes() {
        return iterateUntil([this] { return !vm->presentation().showCatalogSheet().get() && openSheet() == nullptr; });
    }

    Gtk::Window window;
};

TEST_F(KavoServiceCatalogSheetTest, AddsAPickedTemplateAndACustomAddressClosingAfterEachSuccess) {
    auto& sheet = present();
    ASSERT_TRUE(sheet.get_modal());
    ASSERT_EQ(sheet.get_transient_for(), &window);
    EXPECT_FALSE(entryWithPlaceholder(sheet, "e.g. Work WhatsApp"));  // no form before a pick

    click(*buttonNamed(sheet, "WhatsApp"));
    auto* name = entryWithPlaceholder(sheet, "e.g. Work WhatsApp");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->get_text().raw(), "WhatsApp");
    name->set_text("Family");
    entryWithPlaceholder(sheet, "Personal / Work")->set_text("Home");
    click(*buttonNamed(sheet, "Add to VornKavo"));
    ASSERT_TRUE(closes());
    ASSERT_EQ(vm->serviceListing().serviceList.services.get().size(), 1u);
    EXPECT_EQ(vm->serviceListing().serviceList.services.get()[0].name, "Family");
    EXPECT_EQ(vm->serviceListing().serviceList.services.get()[0].workspaceGroup, "Home");
    EXPECT_EQ(vm->serviceListing().serviceList.services.get()[0].templateID, "whatsapp");

    // A new presentation starts blank, counts the existing account and numbers the next one.
    auto& again = present();
    EXPECT_FALSE(entryWithPlaceholder(again, "e.g. Work WhatsApp"));
    EXPECT_TRUE(showsLabel(again, "1 added · +Account"));
    click(*buttonNamed(again, "WhatsApp"));
    EXPECT_EQ(entryWithPlaceholder(again, "e.g. Work WhatsApp")->get_text().raw(), "WhatsApp 2");

    // The bare "https://" of the custom template is refused; the sheet stays with the message.
    click(*buttonNamed(again, "Custom Web Service"));
    EXPECT_EQ(entryWithPlaceholder(again, "e.g. Work WhatsApp")->get_text().raw(), "");
    click(*buttonNamed(again, "Add to VornKavo"));
    EXPECT_TRUE(showsLabel(again, "Please enter a valid https:// or http:// web address."));
    EXPECT_TRUE(vm->presentation().showCatalogSheet().get());
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().size(), 1u);

    // The message stays while the address is still refused and goes as soon as it is mended, before Add.
    // The new service's logo searches the favicon of the address, which asks no resolver.
    const std::string desk = "https://" + unresolvableHost() + "/inbox";
    entryWithPlaceholder(again, "e.g. Work WhatsApp")->set_text("Helpdesk");
    entryWithPlaceholder(again, "https://web.whatsapp.com")->set_text("ftp://files.example.com");
    EXPECT_TRUE(showsLabel(again, "Please enter a valid https:// or http:// web address."));
    entryWithPlaceholder(again, "https://web.whatsapp.com")->set_text(desk);
    EXPECT_FALSE(showsLabel(again, "Please enter a valid https:// or http:// web address."));
    click(*buttonNamed(again, "Add to VornKavo"));
    ASSERT_TRUE(closes());
    ASSERT_EQ(vm->serviceListing().serviceList.services.get().size(), 2u);
    EXPECT_EQ(vm->serviceListing().serviceList.services.get()[1].name, "Helpdesk");
    EXPECT_EQ(vm->serviceListing().serviceList.services.get()[1].urlString, desk);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(),
              vm->serviceListing().serviceList.services.get()[1].id);
}

TEST_F(KavoServiceCatalogSheetTest, SearchAndChipsFilterTogetherAndEscapeClosesWithoutAdding) {
    auto& sheet = present();
    const int all = cardCount(sheet);
    EXPECT_GT(all, 20);

    click(*buttonNamed(sheet, "Team & Work"));
    const int teamWork = cardCount(sheet);
    EXPECT_LT(teamWork, all);
    entryWithPlaceholder(sheet, "Search WhatsApp, Telegram, Messenger, Slack…")->set_text("whatsapp");
    EXPECT_EQ(cardCount(sheet), 0);  // no team template matches, and no message either
    click(*buttonNamed(sheet, "All"));
    EXPECT_EQ(cardCount(sheet), 1);

    // Switching the language redraws the sheet's texts at once.
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_TRUE(showsLabel(sheet, "Yeni Servis Ekle"));
    EXPECT_TRUE(buttonNamed(sheet, "Tümü"));

    click(*buttonNamed(sheet, "WhatsApp"));
    ASSERT_TRUE(pressEscape(sheet));
    ASSERT_TRUE(closes());
    EXPECT_TRUE(vm->serviceListing().serviceList.services.get().empty());

    // The window manager's close adds nothing either.
    gtk_window_close(present().gobj());
    ASSERT_TRUE(closes());
    EXPECT_TRUE(vm->serviceListing().serviceList.services.get().empty());
}

// With a template's form open beside it the catalog's pane is at its narrowest: the category chips wrap onto
// another line rather than scroll, so each of them, Custom too, shows whole, with no scrollbar beside them, in
// languages whose words for them run long and in both directions of text.
TEST_F(KavoServiceCatalogSheetTest, EveryCategoryChipShowsWholeWithTheFormOpen) {
    auto& sheet = present();
    click(*buttonNamed(sheet, "WhatsApp"));
    for (const VornLanguage language :
         {VornLanguage::en, VornLanguage::de, VornLanguage::hu, VornLanguage::fi, VornLanguage::ar}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
        writeScreenshot(*sheet.get_child(),
                        artefactsDirectory() / fmt::format("catalog-sheet-{}.png", language.rawValue()));
        auto* all = buttonNamed(sheet, vornText("All", "T\u00FCm\u00FC", language));
        auto* custom = buttonNamed(sheet, vornText("Custom", "\u00D6zel", language));
        ASSERT_NE(all, nullptr);
        ASSERT_NE(custom, nullptr);
        ASSERT_EQ(all->get_parent(), custom->get_parent());
        EXPECT_EQ(all->get_ancestor(GTK_TYPE_SCROLLED_WINDOW), nullptr) << "the chips lie in no scroller";
        int chips = 0;
        for (auto* chip = all->get_parent()->get_first_child(); chip; chip = chip->get_next_sibling()) {
            ++chips;
            EXPECT_TRUE(wholeInView(*chip)) << dynamic_cast<Gtk::Button*>(chip)->get_label().raw();
        }
        EXPECT_EQ(chips, 6);
    }
}

// A card's summary is shown nowhere else, so it is shown whole, in the languages that write it longest, with the
// form beside the cards too.
TEST_F(KavoServiceCatalogSheetTest, EveryCardShowsItsWholeSummary) {
    auto& sheet = present();
    for (const VornLanguage language : {VornLanguage::fr, VornLanguage::hu, VornLanguage::el}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        for (const bool formOpen : {false, true}) {
            if (formOpen) click(*buttonNamed(sheet, "Telegram"));
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
            int summaries = 0;
            collect(sheet, [&](Gtk::Widget& widget) {
                auto* summary = dynamic_cast<Gtk::Label*>(&widget);
                if (!summary || !summary->has_css_class("kavo-catalog-card-summary")) return;
                ++summaries;
                const auto text = summary->get_text().raw();
                EXPECT_FALSE(summary->get_layout()->is_ellipsized()) << text;
                int width = 0, height = 0;
                summary->get_layout()->get_pixel_size(width, height);
                EXPECT_LE(height, summary->get_height()) << text;
                EXPECT_TRUE(wholeInside(*summary, *summary->get_ancestor(GTK_TYPE_BUTTON))) << text;
            });
            EXPECT_GE(summaries, 20) << "form open: " << formOpen;
            if (language == VornLanguage::fr && formOpen)
                writeScreenshot(*sheet.get_child(), artefactsDirectory() / "catalog-sheet-summaries-fr.png");
        }
    }
}

// With the Custom category chosen and its template's form open beside the catalog, in languages whose texts run
// long: the chosen chip stays in view, each browser identity reads whole, and a refused address shows its message
// under the field while Add stays in view.
TEST_F(KavoServiceCatalogSheetTest, TheChosenChipTheIdentitiesAndAddStayInViewWithTheFormOpen) {
    auto& sheet = present();
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::ru, VornLanguage::fi,
                                        VornLanguage::ar, VornLanguage::fa, VornLanguage::fr}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        auto* custom = buttonNamed(sheet, vornText("Custom", "\u00D6zel", language));
        ASSERT_NE(custom, nullptr);
        click(*custom);
        if (language == VornLanguage::en) click(*buttonNamed(sheet, "Custom Web Service"));
        // The custom template's name and the identities in the language, their product names kept.
        EXPECT_TRUE(iterateMainContextUntil(
            [&] { return findLabel(sheet, vornText("Custom Web Service", "", language)) != nullptr; }));
        EXPECT_TRUE(iterateMainContextUntil([&] { return wholeInView(*custom); }));

        // Down the form to the browser identities, as the user scrolls there.
        for (const char* english : {"Safari Desktop (Recommended)", "Chrome Desktop"}) {
            const auto identity = vornText(english, "", language);
            EXPECT_TRUE(language == VornLanguage::en || identity.find("Recommended") == std::string::npos) << identity;
            auto* label = findLabel(sheet, identity);
            ASSERT_NE(label, nullptr) << identity;
            auto* segment = label->get_ancestor(GTK_TYPE_TOGGLE_BUTTON);
            ASSERT_NE(segment, nullptr);
            VornScrollIntoView::afterLayout(*segment);
            EXPECT_TRUE(iterateMainContextUntil([&] { return wholeInView(*segment); })) << identity;
            EXPECT_FALSE(label->get_layout()->is_ellipsized()) << identity;
            EXPECT_EQ(bracketsParted(*label), std::vector<std::string>{}) << identity;
            EXPECT_TRUE(wholeInside(*label, *segment)) << identity;
        }
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
        writeScreenshot(*sheet.get_child(),
                        artefactsDirectory() / fmt::format("catalog-sheet-identities-{}.png", language.rawValue()));

        auto* add = buttonNamed(sheet, vornText("Add to VornKavo", "VornKavo'ye Ekle", language));
        ASSERT_NE(add, nullptr);
        click(*add);
        auto* warning = findLabel(sheet, vornText("Please enter a valid https:// or http:// web address.",
                                                  "L\u00FCtfen ge\u00E7erli bir https:// veya http:// web adresi "
                                                  "girin.",
                                                  language));
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(iterateMainContextUntil([&] { return wholeInView(*warning) && wholeInView(*add); }));
        EXPECT_TRUE(justUnder(*warning, *entryWithPlaceholder(sheet, "https://web.whatsapp.com"), 24));
        EXPECT_TRUE(vm->presentation().showCatalogSheet().get());
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
        writeScreenshot(*sheet.get_child(),
                        artefactsDirectory() / fmt::format("catalog-sheet-custom-refused-{}.png", language.rawValue()));
    }
}

// The built-in templates, Messenger's with a name that runs past the two lines a card gives it.
class TemplatesWithALongName final : public KavoServiceTemplateSource {
public:
    static constexpr const char* longName =
        "Messenger for every conversation of the family, the neighbours, the school and the football club";

    TemplatesWithALongName() : templates_(KavoBuiltInServiceTemplates::shared().templates()) {
        for (auto& serviceTemplate : templates_)
            if (serviceTemplate.id == "messenger") serviceTemplate.displayName = longName;
    }
    const std::vector<KavoServiceTemplate>& templates() const override { return templates_; }
    const std::vector<std::string>& popularTemplateIDs() const override {
        return KavoBuiltInServiceTemplates::shared().popularTemplateIDs();
    }

private:
    std::vector<KavoServiceTemplate> templates_;
    KavoServiceCatalog::SourceReplacement replacement_{*this};
};

// The catalog offers the long name before the workspace is made.
class KavoServiceCatalogCardNameTest : public KavoServiceCatalogSheetTest {
protected:
    TemplatesWithALongName templates;
};

// A card's name takes a second line where it runs long, whole, rather than being cut: once a template's form opens
// beside the cards and narrows them, the custom template's name takes two lines in French, while English and
// Russian say it in words that keep to one. A name longer than two lines is cut at the end of the second.
TEST_F(KavoServiceCatalogCardNameTest, ACardsNameTakesASecondLineWhereItRunsLongAndIsCutAfterIt) {
    const struct {
        VornLanguage language;
        const char* templateID;
        int lines;          // with the cards alone
        int linesWithForm;  // with a form beside them
        bool cut;
    } cases[] = {
        {VornLanguage::en, "custom", 1, 1, false},   {VornLanguage::ru, "custom", 1, 1, false},
        {VornLanguage::ru, "messenger", 2, 2, true}, {VornLanguage::fr, "custom", 1, 2, false},
        {VornLanguage::fr, "messenger", 2, 2, true},
    };
    auto& sheet = present();
    for (const bool formOpen : {false, true}) {
        if (formOpen) click(*buttonNamed(sheet, "Telegram"));
        std::optional<VornLanguage> laidOutIn;
        for (const auto& c : cases) {
            SCOPED_TRACE(
                fmt::format("{}, {}, form {}", c.language.rawValue(), c.templateID, formOpen ? "open" : "closed"));
            if (laidOutIn != c.language) {
                vm->settingsCommands().setLanguage(c.language);
                ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
                laidOutIn = c.language;
            }
            const auto* serviceTemplate = KavoServiceCatalog::templateFor(c.templateID);
            ASSERT_NE(serviceTemplate, nullptr);
            auto* card = buttonNamed(sheet, KavoCatalogSheetState::shownName(*serviceTemplate, c.language));
            ASSERT_NE(card, nullptr);
            Gtk::Label* name = nullptr;
            collect(*card, [&](Gtk::Widget& widget) {
                auto* label = dynamic_cast<Gtk::Label*>(&widget);
                if (label && label->has_css_class("kavo-catalog-card-name")) name = label;
            });
            ASSERT_NE(name, nullptr);
            const auto text = name->get_text().raw();
            EXPECT_EQ(name->get_layout()->get_line_count(), formOpen ? c.linesWithForm : c.lines) << text;
            EXPECT_EQ(name->get_layout()->is_ellipsized(), c.cut) << text;
            // Drawn whole in its card: no line runs past the label or the card.
            int width = 0, height = 0;
            name->get_layout()->get_pixel_size(width, height);
            EXPECT_LE(height, name->get_height()) << text;
            EXPECT_TRUE(wholeInside(*name, *card)) << text;
            if (c.language == VornLanguage::fr && formOpen) {
                VornScrollIntoView::afterLayout(*card);
                ASSERT_TRUE(iterateMainContextUntil([&] { return wholeInView(*card); }));
                ASSERT_TRUE(iterateMainContextUntil(afterFrames(sheet, 3)));
                writeScreenshot(
                    *sheet.get_child(),
                    artefactsDirectory() / fmt::format("catalog-card-name-fr-{}-form-open.png", c.templateID));
            }
        }
    }
}

}  // namespace
}  // namespace vorn::test::workspace
