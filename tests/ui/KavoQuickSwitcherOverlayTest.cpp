#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <string>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoQuickSwitcherOverlay.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornShortcutLabel.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class KavoQuickSwitcherOverlayTest : public WorkspaceFixture {
protected:
    SettingsSheetServices sheetServices;
    void SetUp() override {
        makeWithABC();
        root = Gtk::make_managed<KavoMainView>(*vm, KavoWebViewLookup(), Glib::RefPtr<Gio::MenuModel>(),
                                               sheetServices.with(scheduler));
        window.set_child(*root);
    }

    // The palette layer of the main view, when one is shown.
    KavoQuickSwitcherOverlay* palette() const {
        for (auto* child = root->get_first_child(); child; child = child->get_next_sibling())
            if (auto* found = dynamic_cast<KavoQuickSwitcherOverlay*>(child)) return found;
        return nullptr;
    }

    KavoQuickSwitcherOverlay* open() {
        vm->windowPanels().overlays.toggleQuickSwitcher();
        return palette();
    }
    // Closed and taken off the window; the main loop then frees it.
    void expectClosed() {
        EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
        EXPECT_EQ(palette(), nullptr);
        while (Glib::MainContext::get_default()->iteration(false)) {
        }
    }

    Gtk::Window window;
    KavoMainView* root = nullptr;
};

TEST_F(KavoQuickSwitcherOverlayTest, OpensWithTheFlagReturnChoosesTheFirstMatchAndEscapeOrARowCloses) {
    EXPECT_EQ(palette(), nullptr);
    vm->serviceAdding().toasts.showToast(toastWords("Saved", "Kaydedildi"), "checkmark.circle.fill");
    auto* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->get_next_sibling(), nullptr);  // the toast stays in front
    EXPECT_TRUE(containsLabel(shown->resultList(), "SERVICES"));
    EXPECT_TRUE(containsLabel(shown->resultList(), "A"));

    shown->searchField().set_text("  b ");
    EXPECT_TRUE(containsLabel(shown->resultList(), "B"));
    EXPECT_FALSE(containsLabel(shown->resultList(), "A"));
    g_signal_emit_by_name(shown->searchField().gobj(), "activate");
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_TRUE(state(b.id).isResidentInMemory());
    expectClosed();

    // A fresh palette: the earlier query is gone; nothing matches, Return does nothing, Escape closes.
    shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->searchField().get_text(), "");
    shown->searchField().set_text("nothing like it");
    EXPECT_EQ(shown->resultList().get_first_child(), nullptr);
    g_signal_emit_by_name(shown->searchField().gobj(), "activate");
    EXPECT_TRUE(vm->presentation().showQuickSwitcher().get());
    EXPECT_TRUE(pressEscape(shown->escapeKeyCap()));
    expectClosed();

    // A row's click runs it; the texts follow the language while open.
    shown = open();
    ASSERT_NE(shown, nullptr);
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    EXPECT_EQ(shown->searchField().get_placeholder_text(), "Servis veya eyleme geç…");
    auto* lock = buttonNamed(shown->resultList(), "Gizlilik Kilidi");
    ASSERT_NE(lock, nullptr);
    click(*lock);
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
    expectClosed();
}

// A service's state and a shortcut's keys as GTK names them ("مهار+N"), in the palette and on the rail, are Persian
// words: set in the code face, their letters would be drawn spaced and unjoined.
TEST_F(KavoQuickSwitcherOverlayTest, NoPersianWordIsSetInTheCodeFace) {
    vm->settingsCommands().setLanguage(VornLanguage::fa);
    auto* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(containsLabel(shown->resultList(), vornText("Sleeping · click to wake", "", VornLanguage::fa)));
    EXPECT_TRUE(containsLabel(shown->resultList(), VornShortcutLabel::of("<Control>n")));
    for (const auto& text : codeFaceTexts(*root)) EXPECT_FALSE(writesArabicScript(text)) << text;
    ASSERT_TRUE(pressEscape(shown->escapeKeyCap()));
    expectClosed();
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

// Typing narrows the list under the field: the panel shrinks at its bottom edge while its top, and the field
// the user types in, stay where they were.
TEST_F(KavoQuickSwitcherOverlayTest, ThePanelKeepsItsTopAsTheListShrinksAndGrows) {
    window.set_default_size(900, 700);
    window.present();
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::de}) {
        SCOPED_TRACE(language.rawValue());
        vm->settingsCommands().setLanguage(language);
        auto* shown = open();
        ASSERT_NE(shown, nullptr);
        auto& field = shown->searchField();
        auto& panel = *field.get_parent()->get_parent();
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
        const auto placeOf = [&](Gtk::Widget& widget) {
            graphene_rect_t bounds;
            EXPECT_TRUE(gtk_widget_compute_bounds(widget.gobj(), GTK_WIDGET(root->gobj()), &bounds));
            return bounds;
        };
        const auto full = placeOf(panel);
        const float fieldTop = placeOf(field).origin.y;
        EXPECT_GT(full.origin.y, 0);
        EXPECT_LT(full.origin.y + full.size.height, root->get_height());

        float height = full.size.height;
        // Typed a letter at a time, each narrowing the list, to nothing at all; then the field is emptied.
        for (const char* query : {"s", "se", "set", "setx", ""}) {
            SCOPED_TRACE(query);
            field.set_text(query);
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
            const auto now = placeOf(panel);
            EXPECT_FLOAT_EQ(now.origin.y, full.origin.y);
            EXPECT_FLOAT_EQ(placeOf(field).origin.y, fieldTop);
            EXPECT_FLOAT_EQ(now.origin.x, full.origin.x);
            if (*query) {
                EXPECT_LE(now.size.height, height) << "the list only narrows while typing";
            } else {
                EXPECT_FLOAT_EQ(now.size.height, full.size.height);
            }
            height = now.size.height;
            if (std::string(query) == "se")
                writeScreenshot(window, artefactsDirectory() /
                                            ("quick-switcher-narrowed-" + std::string(language.rawValue()) + ".png"));
        }
        ASSERT_TRUE(pressEscape(shown->escapeKeyCap()));
        expectClosed();
    }
    vm->settingsCommands().setLanguage(VornLanguage::en);
}

}  // namespace
}  // namespace vorn::test::workspace
