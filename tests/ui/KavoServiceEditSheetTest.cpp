/*
 * Drives the service edit sheet as a user would, typing, flipping switches, clicking, turning the
 * wheel and pressing Escape, then compares the service list with what should have been saved. Each
 * test goes through open(), which marks the service as being edited before it builds the sheet.
 * Save, Reset, Remove and Escape clear that mark, while a refused Save leaves both the mark and
 * the stored service alone. Checks of size and position need the main loop to run first, because
 * GTK lays widgets out in later frames.
 */
#include "app/Views/KavoServiceEditSheet.hpp"

#include <gtest/gtest.h>

#include <gtkmm/adjustment.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>

#include <fmt/format.h>

#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornLayoutDirection.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/TestPointer.hpp"
#include "ui/WholeInView.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// Holds at most one sheet between calls, over a parent window that stays up for the whole test.
// Controls are looked up by their shown names, so a test that changes the language must use the
// new language's names from then on.
class KavoServiceEditSheetTest : public WorkspaceFixture {
protected:
    // The address and accent are set before makeWithABC(), because tests later compare the stored
    // service with this same object field by field.
    void SetUp() override {
        useDarkAppearance();
        VornGlassStyle::install();
        b.urlString = "https://b.example.com/";
        b.accentHex = 0x123456;
        makeWithABC();
        parent.set_default_size(900, 700);
        parent.present();
    }
    // The sheet goes before the window it is transient for.
    void TearDown() override {
        sheet.reset();
        parent.destroy();
    }

    // As the window presents it: the view model names the service, the sheet edits it.
    KavoServiceEditSheet& open(const KavoServiceInstance& service) {
        vm->presentation().editService(service);
        // On a second open() without a reset, the new sheet is built before the assignment frees
        // the old one, so both exist for a moment.
        sheet = std::make_unique<KavoServiceEditSheet>(vm->serviceEditing(), vm->settingsEditing().state.language,
                                                       service, parent);
        sheet->present();
        // Without these frames the sheet has no allocation yet, and get_width() or any in-view
        // check would read unfinished layout.
        EXPECT_TRUE(iterateMainContextUntil(afterFrames(*sheet, 3)));
        return *sheet;
    }
    // A missing field fails the test, but ASSERT_NE returns only from this helper: the test body
    // carries on.
    void type(const std::string& field, const std::string& value) {
        auto* entry = controlNamed<Gtk::Entry>(*sheet, field);
        ASSERT_NE(entry, nullptr) << field;
        entry->set_text(value);
    }
    // Only ever turns a switch on. Calling it for one that is already on changes nothing.
    void flip(const std::string& name) { controlNamed<Gtk::Switch>(*sheet, name)->set_active(true); }
    // B is the second of A, B and C, hence index 1. Once B is removed the same index gives C. The
    // reference points into the list, so fetch it again after a save instead of keeping it across
    // one.
    const KavoServiceInstance& storedB() const { return vm->serviceListing().serviceList.services.get()[1]; }

    Gtk::Window parent;
    // Declared after the parent so that it is also destroyed before it.
    std::unique_ptr<KavoServiceEditSheet> sheet;
};

TEST_F(KavoServiceEditSheetTest, SavingHandsTheEditedServiceOverAndCloses) {
    auto& edit = open(b);
    EXPECT_TRUE(edit.get_modal());
    EXPECT_EQ(edit.get_transient_for(), &parent);
    EXPECT_FALSE(edit.get_resizable());
    EXPECT_EQ(edit.get_width(), KavoServiceEditSheet::width);

    // The spaces around the name are there to be trimmed: "  Support Desk " is stored as "Support
    // Desk".
    type("Display Name", "  Support Desk ");
    type("URL", "desk.example.org/inbox");
    type("Group (Optional)", "Work");
    flip("Mute Service Audio");
    flip("Keep Awake (Never Auto-Hibernate)");
    // The agent field exists even while hidden, so the lookup succeeds before Custom is chosen and
    // only is_drawable() tells the two states apart.
    const auto customAgent = [&] {
        return findWidget<Gtk::Entry>(edit,
                                      [](Gtk::Entry& e) { return e.get_placeholder_text() == "Mozilla/5.0 ..."; });
    };
    EXPECT_FALSE(customAgent()->is_drawable());
    segmentNamed(edit, "Custom")->set_active(true);
    auto* custom = customAgent();
    ASSERT_TRUE(custom->is_drawable());
    custom->set_text(" Agent/9 ");
    click(*buttonNamed(edit, "WhatsApp Green"));
    gboolean handled = false;
    // Emits the signal a scale sends when the user moves it, so the sheet's own handler runs. The
    // value 1.23 is rounded to 1.25, shown as 125%. The signal returns a boolean, so the emission
    // needs somewhere to write it.
    g_signal_emit_by_name(findWidget<Gtk::Scale>(edit, [](Gtk::Scale&) { return true; })->gobj(), "change-value",
                          GTK_SCROLL_JUMP, 1.23, &handled);
    EXPECT_TRUE(showsLabel(edit, "125%"));

    click(*buttonNamed(edit, "Save"));
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
    const auto& saved = storedB();
    EXPECT_EQ(saved.id, b.id);
    EXPECT_EQ(saved.name, "Support Desk");
    EXPECT_EQ(saved.urlString, "https://desk.example.org/inbox");
    EXPECT_EQ(saved.workspaceGroup, "Work");
    EXPECT_TRUE(saved.isMuted);
    EXPECT_TRUE(saved.keepAwake);
    // Nothing above touches notifications, so this checks that saving keeps fields the user left
    // alone.
    EXPECT_TRUE(saved.notificationsEnabled);
    EXPECT_EQ(saved.userAgentMode, KavoUserAgentMode::custom);
    EXPECT_EQ(saved.customUserAgent, "Agent/9");
    EXPECT_EQ(saved.accentHex, 0x25D366u);
    EXPECT_DOUBLE_EQ(saved.zoomLevel, 1.25);
    // Flushing first makes the comparison cover what was written to the store, not just the list
    // in memory.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->loadServices()[1], saved);
}

TEST_F(KavoServiceEditSheetTest, TheWheelScrollsPastPageZoomAndTurnsItOnlyOnceItHasTheFocus) {
    TestPointer pointer;
    // The wheel test needs real pointer events and a window at a known place, so elsewhere it is
    // skipped before any sheet opens.
    if (!pointer.ok() || !VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default()))
        GTEST_SKIP() << "needs X11 with XTEST";
    auto& edit = open(b);
    auto* slider = findWidget<Gtk::Scale>(edit, [](Gtk::Scale&) { return true; });
    ASSERT_NE(slider, nullptr);
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(slider->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
    ASSERT_NE(scroller, nullptr);
    const auto offset = scroller->get_vadjustment();
    ASSERT_GT(offset->get_upper(), offset->get_page_size()) << "the sheet must scroll";
    // The slider in the middle of the view, so that the sheet can move either way under the pointer.
    const auto sliderInView = [&] {
        // The slider's top must lie below the scroller's top and its bottom above the scroller's
        // bottom, so the pointer can reach all of its height.
        double x = 0, y = 0;
        return slider->translate_coordinates(*scroller, 0, 0, x, y) && y > 0 &&
               y + slider->get_height() < scroller->get_height();
    };
    double top = 0, unused = 0;
    ASSERT_TRUE(slider->translate_coordinates(*scroller->get_child(), 0, 0, unused, top));
    // Here top is measured within the scrolled content. With a top of 800 and a page of 500 the
    // offset becomes 550, which puts the slider 250 down the view. The adjustment clamps values
    // outside its range.
    offset->set_value(top - offset->get_page_size() / 2);
    ASSERT_TRUE(iterateMainContextUntil(sliderInView));
    ASSERT_TRUE(showsLabel(edit, "100%"));
    // Turns the wheel upward if there is content above, otherwise downward, so the sheet is sure
    // to have room to move.
    const int towardRoom = offset->get_value() > 0 ? -1 : 1;

    // The pointer rests on the slider while the user scrolls the sheet with the wheel.
    const double before = offset->get_value();
    ASSERT_TRUE(pointer.moveTo(*slider));
    pointer.turnWheel(towardRoom);
    EXPECT_TRUE(iterateMainContextUntil([&] { return offset->get_value() != before; }));
    EXPECT_TRUE(showsLabel(edit, "100%"));

    // Once the slider has the focus, the wheel turns it and the sheet stays.
    ASSERT_TRUE(iterateMainContextUntil(sliderInView));
    slider->grab_focus();
    // Read after grab_focus(), so that any scrolling caused by the focus change is not blamed on
    // the wheel.
    const double held = offset->get_value();
    // The first turn moved the sheet under the pointer, so the pointer has to be put back on the
    // slider.
    ASSERT_TRUE(pointer.moveTo(*slider));
    pointer.turnWheel(towardRoom);
    EXPECT_TRUE(iterateMainContextUntil([&] { return !showsLabel(edit, "100%"); }));
    EXPECT_EQ(offset->get_value(), held);

    click(*buttonNamed(edit, "Save"));
    EXPECT_NE(storedB().zoomLevel, 1.0);  // only the turn on the focused slider reached the service
}

TEST_F(KavoServiceEditSheetTest, ABadAddressIsShownAndNothingIsSavedWhileEscapeLeavesTheServiceAsItWas) {
    auto& edit = open(b);
    type("Display Name", "");
    type("URL", "ftp://files.example.com");
    click(*buttonNamed(edit, "Save"));
    EXPECT_TRUE(showsLabel(edit, "Please enter a valid https:// or http:// address."));
    // The service is still marked as being edited, so the sheet counts as open after the refusal.
    EXPECT_EQ(vm->presentation().editingService().get(), b);
    EXPECT_EQ(storedB(), b);

    // The message keeps the language it was made in while the rest follows the new one.
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_TRUE(showsLabel(edit, "Servis Ayarları"));
    EXPECT_TRUE(showsLabel(edit, "Please enter a valid https:// or http:// address."));
    EXPECT_EQ(controlNamed<Gtk::Entry>(edit, "Web Adresi")->get_text(), "ftp://files.example.com");

    // The message goes once the address is mended, before any Save.
    type("Web Adresi", "https://");
    EXPECT_TRUE(showsLabel(edit, "Please enter a valid https:// or http:// address."));
    type("Web Adresi", "https://b.example.com/");
    EXPECT_FALSE(showsLabel(edit, "Please enter a valid https:// or http:// address."));

    // Leaves an unsaved change behind, so that the comparison after Escape shows it was dropped.
    flip("Servis Sesini Kapat");
    ASSERT_TRUE(pressEscape(edit));
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
    EXPECT_EQ(storedB(), b);
}

TEST_F(KavoServiceEditSheetTest, AnAgentTheEngineRefusesIsShownAndAValidOneReachesTheLiveView) {
    auto& edit = open(b);
    segmentNamed(edit, "Custom")->set_active(true);
    const auto customAgent = [&] {
        return findWidget<Gtk::Entry>(*sheet,
                                      [](Gtk::Entry& e) { return e.get_placeholder_text() == "Mozilla/5.0 ..."; });
    };
    // Plain ASCII, yet still refused, so this covers the form of an agent and not just its
    // characters.
    customAgent()->set_text("My Agent; Linux");
    click(*buttonNamed(edit, "Save"));
    const std::string refusal =
        "Please enter a valid user agent, such as Mozilla/5.0 (X11; Linux x86_64), in plain ASCII characters.";
    EXPECT_TRUE(showsLabel(edit, refusal));
    EXPECT_EQ(storedB(), b);
    // A refused agent must not reach the live view either, so no configuration has been recorded.
    EXPECT_TRUE(pool->configured.empty());
    EXPECT_EQ(customAgent()->get_text(), "My Agent; Linux") << "the typed text stays for mending";

    // The message stays while the agent is still refused and goes as soon as it is mended, before any Save.
    int end = customAgent()->get_text_length();
    customAgent()->insert_text(" (Ägent)", -1, end);
    EXPECT_TRUE(showsLabel(edit, refusal));
    const std::string firefox = "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";
    customAgent()->set_text(firefox);
    EXPECT_FALSE(showsLabel(edit, refusal));
    click(*buttonNamed(edit, "Save"));
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
    EXPECT_EQ(storedB().customUserAgent, firefox);
    ASSERT_EQ(pool->configured.size(), 1u) << "the live view is given the new identity";
    EXPECT_EQ(pool->configured.back().resolvedUserAgent(), firefox);
}

// Save lies at the end of the form: a refused field comes back into view, with its message right under it
// and the focus in it, wherever the sheet was scrolled, in languages whose messages run long as well.
TEST_F(KavoServiceEditSheetTest, ARefusedFieldComesIntoViewWithItsMessageUnderIt) {
    // Each row spoils one field and returns it, along with the message expected in English and
    // Turkish; vornText() finds the wording for the other languages.
    const struct {
        const char* what;
        std::function<Gtk::Entry*(KavoServiceEditSheet&, VornLanguage)> spoil;  // gives the spoilt field
        const char* english;
        const char* turkish;
    } refusals[] = {
        {"address",
         [](KavoServiceEditSheet& edit, VornLanguage language) {
             auto* field = controlNamed<Gtk::Entry>(edit, vornText("URL", "Web Adresi", language));
             field->set_text("ftp://files.example.com");
             return field;
         },
         "Please enter a valid https:// or http:// address.", "Lütfen geçerli bir https:// veya http:// adresi girin."},
        {"agent",
         [](KavoServiceEditSheet& edit, VornLanguage language) {
             // Custom has to be chosen first, since the agent field is hidden until then.
             segmentNamed(edit, vornText("Custom", "Özel", language))->set_active(true);
             auto* field = findWidget<Gtk::Entry>(
                 edit, [](Gtk::Entry& e) { return e.get_placeholder_text() == "Mozilla/5.0 ..."; });
             field->set_text("My Agent; Linux");
             return field;
         },
         "Please enter a valid user agent, such as Mozilla/5.0 (X11; Linux x86_64), in plain ASCII characters.",
         "Lütfen Mozilla/5.0 (X11; Linux x86_64) gibi geçerli bir User-Agent girin; yalnızca ASCII karakterler "
         "kullanın."},
    };
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::ru, VornLanguage::fi}) {
        // Set before open(), so each sheet is built in the language under test.
        vm->settingsCommands().setLanguage(language);
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(std::string(language.rawValue()) + ", " + refusal.what);
            auto& edit = open(b);
            auto* field = refusal.spoil(edit, language);
            ASSERT_NE(field, nullptr);
            // Down at Save, as the user is when pressing it.
            auto* save = buttonNamed(edit, vornText("Save", "Kaydet", language));
            const auto adjustment =
                findWidget<Gtk::ScrolledWindow>(edit, [](auto&) { return true; })->get_vadjustment();
            ASSERT_TRUE(iterateMainContextUntil([&] {
                // Set again on every pass, because the upper bound can still change while layout
                // settles. The adjustment clamps the value to the last full page.
                adjustment->set_value(adjustment->get_upper());
                return wholeInView(*save);
            }));
            click(*save);
            EXPECT_EQ(storedB(), b);

            const auto message = vornText(refusal.english, refusal.turkish, language);
            auto* shown = findWidget<Gtk::Label>(edit, [&](Gtk::Label& l) { return l.get_text().raw() == message; });
            ASSERT_NE(shown, nullptr);
            // Waits for both at once, as the scroll back to the field may finish some frames after
            // the click.
            EXPECT_TRUE(iterateMainContextUntil([&] { return wholeInView(*shown) && wholeInView(*field); }));
            EXPECT_TRUE(justUnder(*shown, *field, 12));
            // In GTK 4 an entry passes the focus to the text widget inside it, so the focused
            // widget is a descendant of the field and not the field itself.
            EXPECT_TRUE(edit.get_focus() && edit.get_focus()->is_ancestor(*field)) << "ready for mending";
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(edit, 3)));
            writeScreenshot(*edit.get_child(),
                            artefactsDirectory() /
                                fmt::format("service-edit-sheet-refused-{}-{}.png", refusal.what, language.rawValue()));
            // The refused sheet would otherwise stay up, so it is dropped and the next row starts
            // from a fresh form.
            sheet.reset();
        }
    }
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

TEST_F(KavoServiceEditSheetTest, ResetAndRemoveActAtOnceAndClose) {
    open(b);
    type("Display Name", "Never saved");
    click(*buttonNamed(*sheet, "Reset Session & Cookies"));
    // The sheet closes before the clearing is done; the toast is awaited only after finishClears()
    // completes it.
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
    pool->finishClears();
    EXPECT_TRUE(iterateMainContextUntil([&] { return toastText() == "Session reset for B"; }));
    // The typed name was discarded, so resetting the session does not save the form on the way.
    EXPECT_EQ(storedB().name, "B");

    open(b);
    click(*buttonNamed(*sheet, "Remove"));
    EXPECT_FALSE(vm->presentation().editingService().get().has_value());
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(KavoServiceEditSheetTest, PicturesInEnglishTurkishAndArabic) {
    // Changes only the copy handed to open(), which is enough to fill the form; nothing is saved
    // in this test.
    b.customCSS = "body { zoom: 1.1 }";
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::tr, VornLanguage::ar}) {
        vm->settingsCommands().setLanguage(language);
        auto& edit = open(b);
        VornLayoutDirection::apply(edit, language);
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(edit, 3)));
        // The width must be the same in every language, however long its words are.
        EXPECT_EQ(edit.get_width(), KavoServiceEditSheet::width) << language.rawValue();
        writeScreenshot(*edit.get_child(),
                        artefactsDirectory() / ("service-edit-sheet-" + std::string(language.rawValue()) + ".png"));
        // And the lower half of the form.
        auto adjustment = findWidget<Gtk::ScrolledWindow>(edit, [](auto&) { return true; })->get_vadjustment();
        adjustment->set_value(adjustment->get_upper());
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(edit, 3)));
        writeScreenshot(*edit.get_child(),
                        artefactsDirectory() / ("service-edit-sheet-" + std::string(language.rawValue()) + "-end.png"));
        sheet.reset();
    }
    // Arabic comes last in the loop, so the direction is put back to English before other tests
    // run.
    VornLayoutDirection::apply(parent, VornLanguage::en);
}

}  // namespace
}  // namespace vorn::test::workspace
