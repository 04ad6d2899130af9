/*
 * Gives each test its own window and its own credits store, with the gateway, clock and scheduler
 * the store is built on. The helpers start an action on the store or a widget, then run the main
 * loop until its effect shows, so a test can check the result on the next line. Pages to be opened
 * are collected in a list instead.
 */
#pragma once

// The credits views in a window, on a store that talks to the loopback gateway.

#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/UI/VornCreditsHeaderPill.hpp"
#include "support/unit/FakeCreditsGateway.hpp"
#include "support/unit/HostLanguage.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test {

// Searches depth first, the root itself included, and returns the first match in child order, or
// null when there is none.
template <typename View>
View* find(Gtk::Widget& root) {
    if (auto* found = dynamic_cast<View*>(&root)) return found;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = find<View>(*child)) return found;
    return nullptr;
}

// Records the pages the store would open in the browser.
class CreditsViewsFixture : public ::testing::Test {
protected:
    // The language is shared by the whole process, so it is set to English both before and after
    // each test: a test that changes it leaves nothing behind for the next.
    void SetUp() override {
        VornGlassStyle::install();
        VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
        window.set_default_size(480, 820);
        window.add_css_class("vorn-window");
    }
    void TearDown() override { VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en)); }

    // The view on a patch of the window's dark ground, which the pictures take in.
    void present(Gtk::Widget& view) {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        column->set_halign(Gtk::Align::START);
        column->set_valign(Gtk::Align::START);
        VornComputedStyle::set(*column, {{"padding", "12px"}, {"background-color", "rgb(18, 21, 40)"}});
        column->append(view);
        window.set_child(*column);
        window.present();
        // Two frames let the view be laid out and drawn before the test measures it. A failed
        // assertion here leaves only this method; the caller goes on.
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 2)));
    }
    VornCreditsHeaderPill& showPill(VornLanguage language = VornLanguage::en) {
        hostLanguage.set(language);
        // The pill is owned by the widget tree, so the returned reference holds only until another
        // view is presented in its place.
        auto* pill =
            Gtk::make_managed<VornCreditsHeaderPill>(store, VornGlassTokens::accentViolet, hostLanguage.published());
        present(*pill);
        return *pill;
    }
    Gtk::Widget& openWallet(VornCreditsHeaderPill& pill) {
        if (!pill.isPopoverPresented()) test::click(pill);
        // EXPECT rather than ASSERT, which cannot be used in a method that returns a value.
        EXPECT_TRUE(test::iterateMainContextUntil([&] { return pill.isPopoverPresented(); }));
        return *pill.popover().get_child();
    }
    void signIn() {
        std::optional<bool> signedIn;
        store->saveManualToken(test::FakeCreditsGateway::validToken, [&](bool ok) { signedIn = ok; });
        // The answer to the token alone is not enough: the store may still be refreshing, and a
        // test would then see a state about to change.
        ASSERT_TRUE(
            test::iterateMainContextUntil([&] { return signedIn.has_value() && !store->state().get().isRefreshing; }));
        ASSERT_TRUE(*signedIn);
    }
    void refresh() {
        bool done = false;
        store->refresh([&] { done = true; });
        ASSERT_TRUE(test::iterateMainContextUntil([&] { return done; }));
    }
    void press(Gtk::Widget& root, const std::string& name) {
        Gtk::Button* button = test::buttonNamed(root, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->is_sensitive()) << name;
        test::click(*button);
    }

    // The order of the members matters: the store's initializer uses the folder, gateway,
    // scheduler and clock, so they come first and outlive the fixture's hold on it.
    test::TemporaryDirectory folder{"vorn-credits-views"};
    test::ScopedEnvironment gatewayVariable{"QUILLMERE_API_URL", std::nullopt};
    test::FakeCreditsGateway gateway;
    SystemClock clock;
    GLibScheduler scheduler;
    // The language the pill's host publishes.
    test::HostLanguage hostLanguage;
    std::vector<std::string> opened;
    // The AI settings card's view state, for its account section.
    VornAIUnifiedSettingsUIState cardState;
    // Both callbacks hold a bare pointer to the fixture, so neither may be called once it is gone.
    std::shared_ptr<VornCreditsAccountStore> store =
        VornCreditsAccountStore::create(std::make_shared<VornCreditsAccountManager>(VornCreditsAccountManager::Options{
                                            folder.path() / "account", std::nullopt, gateway.baseURL(), nullptr,
                                            [this](const std::string& url) { opened.push_back(url); }}),
                                        scheduler, clock, [this](const std::string& url) { opened.push_back(url); });
    // Declared last and so destroyed first, while the store its views use is still there.
    Gtk::Window window;
};

}  // namespace vorn::test
