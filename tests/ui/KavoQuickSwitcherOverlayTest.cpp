#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoQuickSwitcherOverlay.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/WidgetActions.hpp"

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
        vm->toggleQuickSwitcher();
        return palette();
    }
    // Closed and taken off the window; the main loop then frees it.
    void expectClosed() {
        EXPECT_FALSE(vm->showQuickSwitcher().get());
        EXPECT_EQ(palette(), nullptr);
        while (Glib::MainContext::get_default()->iteration(false)) {
        }
    }

    Gtk::Window window;
    KavoMainView* root = nullptr;
};

TEST_F(KavoQuickSwitcherOverlayTest, OpensWithTheFlagReturnChoosesTheFirstMatchAndEscapeOrARowCloses) {
    EXPECT_EQ(palette(), nullptr);
    vm->showToast(toastWords("Saved", "Kaydedildi"), "checkmark.circle.fill");
    auto* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->get_next_sibling(), nullptr);  // the toast stays in front
    EXPECT_TRUE(containsLabel(shown->resultList(), "SERVICES"));
    EXPECT_TRUE(containsLabel(shown->resultList(), "A"));

    shown->searchField().set_text("  b ");
    EXPECT_TRUE(containsLabel(shown->resultList(), "B"));
    EXPECT_FALSE(containsLabel(shown->resultList(), "A"));
    g_signal_emit_by_name(shown->searchField().gobj(), "activate");
    EXPECT_EQ(vm->selectedServiceID().get(), b.id);
    EXPECT_TRUE(state(b.id).isResidentInMemory());
    expectClosed();

    // A fresh palette: the earlier query is gone; nothing matches, Return does nothing, Escape closes.
    shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->searchField().get_text(), "");
    shown->searchField().set_text("nothing like it");
    EXPECT_EQ(shown->resultList().get_first_child(), nullptr);
    g_signal_emit_by_name(shown->searchField().gobj(), "activate");
    EXPECT_TRUE(vm->showQuickSwitcher().get());
    EXPECT_TRUE(pressEscape(shown->escapeKeyCap()));
    expectClosed();

    // A row's click runs it; the texts follow the language while open.
    shown = open();
    ASSERT_NE(shown, nullptr);
    vm->setLanguage(VornLanguage::tr);
    EXPECT_EQ(shown->searchField().get_placeholder_text(), "Servis veya eyleme geç…");
    auto* lock = buttonNamed(shown->resultList(), "Gizlilik Kilidi");
    ASSERT_NE(lock, nullptr);
    click(*lock);
    EXPECT_TRUE(vm->isPrivacyLocked().get());
    expectClosed();
}

}  // namespace
}  // namespace vorn::test::workspace
