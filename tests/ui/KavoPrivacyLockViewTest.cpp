/*
 * Locks the main view inside a real window and checks what covers the content, where the keyboard
 * focus goes and what the lock screen says after a password attempt. Locking goes through the view
 * model's actions, and the view responds by showing its lock screen. A submitted password becomes
 * an entry in `ownerAuthenticator->checks` that stays pending until the test answers it, so the
 * state between submitting and answering can be checked too. The lock screen exists only from the
 * first lock on, so a test must lock before it calls `lockScreen()`.
 */
#include <gtest/gtest.h>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <stdexcept>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// Searches depth first, the widget itself before its children, and returns the first label whose
// whole text equals `text`, or null. Visibility is not looked at, so a label is found even before
// it has been laid out or drawn.
Gtk::Label* labelReading(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text().raw() == text) return label;
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = labelReading(*child, text)) return found;
    return nullptr;
}

// The container counts as inside itself, and a null widget is inside nothing. A missing focus or
// an empty pick therefore fails an expectation instead of crashing. The focus of a text field may
// rest on a child of it, which is why focus is compared this way and not by pointer.
bool inside(Gtk::Widget* widget, Gtk::Widget& container) {
    return widget && (widget == &container || widget->is_ancestor(container));
}

// The widget that a click at the middle of `root` would reach.
Gtk::Widget* widgetAtCentre(Gtk::Widget& root) {
    // The point is in `root`'s own coordinates, so `root` must already have its size. The default
    // flags pass over insensitive widgets, as a real click would.
    GtkWidget* picked = gtk_widget_pick(root.gobj(), root.get_width() / 2.0, root.get_height() / 2.0, GTK_PICK_DEFAULT);
    return picked ? Glib::wrap(picked) : nullptr;
}

class KavoPrivacyLockViewTest : public WorkspaceFixture {
protected:
    SettingsSheetServices sheetServices;
    void SetUp() override {
        // The application's style sheet, installed before any view as the application does.
        VornGlassStyle::install();
        makeWithABC();
        view = Gtk::make_managed<KavoMainView>(*vm, KavoWebViewLookup(), nullptr, sheetServices.with(scheduler));
        window.set_default_size(900, 640);
        window.set_child(*view);
        window.present();
        // Sizes are only given out once the main loop runs, and the picks at the centre and the
        // width comparisons below need them.
        ASSERT_TRUE(iterateMainContextUntil([this] { return view->get_width() > 0; }));
    }
    void TearDown() override { window.destroy(); }

    KavoPrivacyLockView& lockScreen() {
        // Throwing makes a test that forgot to lock fail with a reason, where dereferencing null
        // would crash the whole run.
        if (!view->privacyLockScreen()) throw std::logic_error("the screen is made at the first lock");
        return *view->privacyLockScreen();
    }
    // Whether the toast reading `text` is drawn in front of the lock screen.
    bool toastInFrontOfTheScreen(const std::string& text) {
        auto* toast = labelReading(*view, text);
        bool after = false;
        // GTK draws later siblings over earlier ones, so only layers after the lock screen are
        // searched. If the toast does not exist the loop never runs and the answer is false.
        for (auto* layer = lockScreen().get_next_sibling(); toast && layer; layer = layer->get_next_sibling())
            after = after || inside(toast, *layer);
        return after;
    }
    // Replaces the whole content rather than adding to it: after "w", typing "wrong again" leaves
    // just "wrong again".
    void type(const std::string& text) {
        gtk_editable_set_text(GTK_EDITABLE(lockScreen().passwordField().gobj()), text.c_str());
    }
    std::string typed() { return gtk_editable_get_text(GTK_EDITABLE(lockScreen().passwordField().gobj())); }

    Gtk::Window window;
    // Managed, so the window that holds it owns it; the pointer is of no use once `TearDown` has
    // destroyed the window.
    KavoMainView* view = nullptr;
};

TEST_F(KavoPrivacyLockViewTest, TheScreenCoversTheContentWhileLockedAndOnlyAnAcceptedPasswordRemovesIt) {
    EXPECT_EQ(view->privacyLockScreen(), nullptr);

    vm->windowPanels().actions.lockPrivacy();
    ASSERT_TRUE(iterateMainContextUntil([this] { return lockScreen().get_mapped() && lockScreen().get_width() > 0; }));
    EXPECT_TRUE(inside(widgetAtCentre(*view), lockScreen()));  // clicks land on the screen, not the content
    EXPECT_EQ(lockScreen().get_width(), view->get_width());
    EXPECT_TRUE(inside(window.get_focus(), lockScreen().passwordField()));
    EXPECT_FALSE(view->stage().is_sensitive());  // keys cannot reach the hidden pages
    // Neither the switcher nor the add-service sheet opens while locked; the keys stay with the lock.
    vm->windowPanels().overlays.toggleQuickSwitcher();
    vm->serviceAdding().sheets.showCatalog();
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
    EXPECT_FALSE(vm->presentation().showCatalogSheet().get());
    EXPECT_TRUE(inside(widgetAtCentre(*view), lockScreen()));
    EXPECT_TRUE(inside(window.get_focus(), lockScreen().passwordField()));

    // A toast shown while locked is drawn in front of the screen.
    vm->serviceAdding().toasts.showToast(toastWords("Saved", "Kaydedildi"), "checkmark.circle.fill");
    EXPECT_TRUE(toastInFrontOfTheScreen("Saved"));

    type("wrong horse");
    g_signal_emit_by_name(lockScreen().unlockButton().gobj(), "clicked");
    ASSERT_EQ(ownerAuthenticator->checks.size(), 1u);
    EXPECT_EQ(ownerAuthenticator->checks[0].password, "wrong horse");
    // Checked while the attempt is still unanswered, so the field is emptied on submitting and not
    // on refusal.
    EXPECT_EQ(typed(), "");  // the field never keeps a password
    ownerAuthenticator->checks[0].refuse();
    EXPECT_TRUE(lockScreen().get_visible());

    type("right horse");
    g_signal_emit_by_name(lockScreen().passwordField().gobj(), "activate");  // Enter in the field
    ASSERT_EQ(ownerAuthenticator->checks.size(), 2u);
    EXPECT_EQ(ownerAuthenticator->checks[1].password, "right horse");
    ownerAuthenticator->checks[1].accept();
    // Unlocking hides the screen but keeps the widget, so `lockScreen()` can still be asked
    // afterwards.
    EXPECT_FALSE(lockScreen().get_visible());
    EXPECT_TRUE(view->stage().is_sensitive());
    EXPECT_FALSE(inside(widgetAtCentre(*view), lockScreen()));
}

// Here the toast is in place before the lock screen is first made, so the new layer has to go in
// behind it. Sibling order needs no layout, hence no wait.
TEST_F(KavoPrivacyLockViewTest, AToastShownBeforeTheFirstLockStaysInFrontOfTheScreen) {
    vm->serviceAdding().toasts.showToast(toastWords("Saved", "Kaydedildi"), "checkmark.circle.fill");
    vm->windowPanels().actions.lockPrivacy();
    EXPECT_TRUE(toastInFrontOfTheScreen("Saved"));
}

TEST_F(KavoPrivacyLockViewTest, AFailedAttemptIsToldUnderTheFieldInTheUsersLanguage) {
    useDarkAppearance();
    vm->windowPanels().actions.lockPrivacy();
    ASSERT_TRUE(iterateMainContextUntil([this] { return lockScreen().get_mapped(); }));
    // What the screen tells under the field, "" while it tells nothing.
    const auto told = [this]() -> std::string {
        const auto* problem = lockScreen().shownProblem();
        return problem ? problem->get_text().raw() : "";
    };
    EXPECT_EQ(told(), "");

    // Submits one password and returns a copy of the newest check. Being a copy, it can still be
    // answered after later attempts have made the vector grow.
    const auto attempt = [this](const std::string& password) {
        type(password);
        g_signal_emit_by_name(lockScreen().unlockButton().gobj(), "clicked");
        return ownerAuthenticator->checks.back();
    };
    // Nothing typed is told at once, not after the check's delay.
    const auto empty = attempt("");
    EXPECT_EQ(told(), "Type your login password");
    empty.refuse();
    // Refusing the empty attempt must not turn the hint into "Wrong password".
    EXPECT_EQ(told(), "Type your login password");
    EXPECT_TRUE(lockScreen().shownProblem()->has_css_class("vorn-warning"));
    EXPECT_TRUE(inside(window.get_focus(), lockScreen().passwordField()));  // ready for the next try

    // While the next try is checked, the old answer is gone.
    const auto wrong = attempt("wrong horse");
    EXPECT_EQ(told(), "");
    wrong.refuse();
    EXPECT_EQ(told(), "Wrong password");
    // Typing again makes it old news; emptying the field after an attempt does not.
    type("w");
    EXPECT_EQ(told(), "");
    attempt("wrong again").refuse();
    EXPECT_EQ(told(), "Wrong password");
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // The message already on show is translated in place, without another attempt.
    EXPECT_EQ(told(), "Yanlış parola");
    vm->settingsCommands().setLanguage(VornLanguage::en);

    attempt("right horse")
        .cannotCheck("PAM service \"vornkavo\": Authentication service cannot retrieve authentication info");
    // The authenticator's technical reason is kept from the user, who reads a general sentence
    // instead.
    EXPECT_EQ(told(), "Your password cannot be checked on this system");
    ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3)));
    writeScreenshot(window, artefactsDirectory() / "vornkavo-privacy-lock-cannot-check.png");

    attempt("right horse").accept();
    EXPECT_FALSE(lockScreen().get_visible());
    vm->windowPanels().actions.lockPrivacy();
    EXPECT_EQ(told(), "");  // a new lock starts clean
}

TEST_F(KavoPrivacyLockViewTest, LockingClosesAnOpenSwitcher) {
    vm->windowPanels().overlays.toggleQuickSwitcher();
    ASSERT_TRUE(iterateMainContextUntil([] { return true; }));
    vm->windowPanels().actions.lockPrivacy();
    // Read without running the main loop first, so locking itself must clear the flag. The focus
    // is checked only after the screen is mapped.
    EXPECT_FALSE(vm->presentation().showQuickSwitcher().get());
    ASSERT_TRUE(iterateMainContextUntil([this] { return lockScreen().get_mapped(); }));
    EXPECT_TRUE(inside(window.get_focus(), lockScreen().passwordField()));
}

TEST_F(KavoPrivacyLockViewTest, TheTextsFollowTheLanguageAtOnce) {
    vm->windowPanels().actions.lockPrivacy();
    EXPECT_NE(labelReading(lockScreen(), "VornKavo is Locked"), nullptr);
    EXPECT_NE(labelReading(lockScreen(), "Unlock with Password"), nullptr);
    EXPECT_EQ(lockScreen().passwordField().property_placeholder_text().get_value(),
              "Unlock VornKavo to view your conversations");

    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // Labels are matched by their exact text, so finding the Turkish one straight after the switch
    // shows that the screen was retold while locked, with no new lock and no turn of the main
    // loop.
    EXPECT_NE(labelReading(lockScreen(), "VornKavo Kilitli"), nullptr);
    EXPECT_NE(
        labelReading(lockScreen(),
                     "Sohbetleriniz ve bildirimleriniz gizlendi. Devam etmek için giriş parolanızla kilidi açın."),
        nullptr);
    EXPECT_NE(labelReading(lockScreen(), "Parola ile Kilidi Aç"), nullptr);
    EXPECT_EQ(lockScreen().passwordField().property_placeholder_text().get_value(),
              "Sohbetlerinizi görüntülemek için VornKavo kilidini açın");
}

}  // namespace
}  // namespace vorn::test::workspace
