#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <fmt/format.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SettingsSheetServices.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// The feed drawer with far more service chips than its width holds, most with long names.
class KavoFeedDrawerManyChipsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        std::vector<KavoServiceInstance> services;
        for (int i = 0; i < 12; ++i)
            services.push_back(service(i % 3 ? fmt::format("Support Desk {}", i) : fmt::format("S{}", i), i));
        saveServices(services);
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        settings.rightPanelMode = KavoRightPanelMode::feed;
        saveSettings(settings);
        make();
        VornGlassStyle::install();
        window.add_css_class("vorn-window");
        window.set_default_size(1280, 800);
        root = Gtk::make_managed<KavoMainView>(*vm, KavoWebViewLookup(), Glib::RefPtr<Gio::MenuModel>(),
                                               sheetServices.with(scheduler));
        window.set_child(*root);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil([this] { return window.get_mapped(); }));
    }
    void TearDown() override {
        window.destroy();
        // Arabic turned the default direction for every widget made later.
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
    }

    const std::vector<Gtk::Button*>& chips() { return root->rightDrawer().feedView()->chips(); }
    Gtk::ScrolledWindow& scroller() {
        for (auto* w = chips().front()->get_parent(); w; w = w->get_parent())
            if (auto* found = dynamic_cast<Gtk::ScrolledWindow*>(w)) return *found;
        throw std::logic_error("the chips are not in a scroller");
    }
    void settle() { ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 3))); }
    // Whole inside the part of the row that shows.
    bool fullyShown(Gtk::Widget& chip) {
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(GTK_WIDGET(chip.gobj()), GTK_WIDGET(scroller().gobj()), &bounds)) return false;
        return bounds.origin.x >= -0.5 &&
               bounds.origin.x + bounds.size.width <= static_cast<float>(scroller().get_width()) + 0.5;
    }
    // One notch of a plain mouse wheel over the row, to its scroll handlers in the order an event takes.
    void wheel(double dy) {
        auto controllers = Glib::wrap(gtk_widget_observe_controllers(GTK_WIDGET(scroller().gobj())));
        for (const auto phase : {GTK_PHASE_CAPTURE, GTK_PHASE_BUBBLE}) {
            for (guint i = 0; i < g_list_model_get_n_items(controllers->gobj()); ++i) {
                auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers->gobj(), i));
                gboolean handled = FALSE;
                if (GTK_IS_EVENT_CONTROLLER_SCROLL(controller) &&
                    gtk_event_controller_get_propagation_phase(controller) == phase)
                    g_signal_emit_by_name(controller, "scroll", 0.0, dy, &handled);
                g_object_unref(controller);
                if (handled) return;
            }
        }
    }
    // Wheel notches until `done` holds, at most 60.
    bool wheelUntil(double dy, const std::function<bool()>& done) {
        for (int i = 0; i < 60 && !done(); ++i) {
            wheel(dy);
            settle();
        }
        return done();
    }

    SettingsSheetServices sheetServices;
    Gtk::Window window;
    KavoMainView* root = nullptr;
};

TEST_F(KavoFeedDrawerManyChipsTest, EveryChipIsReachableByWheelAndKeyboardInBothDirections) {
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::ar}) {
        SCOPED_TRACE(language.rawValue());
        vm->setLanguage(language);
        settle();
        ASSERT_EQ(chips().size(), 14u);  // All, Unread and twelve services
        Gtk::Button& first = *chips().front();
        Gtk::Button& last = *chips().back();
        ASSERT_TRUE(fullyShown(first));
        ASSERT_FALSE(fullyShown(last)) << "the row must be wider than the drawer";
        writeScreenshot(*root, artefactsDirectory() / fmt::format("vornkavo-feed-chips-{}.png", language.rawValue()));

        EXPECT_TRUE(wheelUntil(1, [&] { return fullyShown(last); }));
        EXPECT_TRUE(wheelUntil(-1, [&] { return fullyShown(first); }));

        // The row glides to a chip that takes the focus.
        ASSERT_TRUE(last.grab_focus());
        EXPECT_TRUE(iterateMainContextUntil([&] { return fullyShown(last); }));
        ASSERT_TRUE(first.grab_focus());
        EXPECT_TRUE(iterateMainContextUntil([&] { return fullyShown(first); }));
    }
}

}  // namespace
}  // namespace vorn::test::workspace
