#include "kit/Design/VornAppActivationDelegate.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "kit/Design/VornFloatingPanelWindow.hpp"
#include "kit/System/VornNotificationCenter.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

using namespace vorn;

TEST(VornAppActivationDelegate, LogsTheLaunchAndOnEachActivationRaisesTheMainWindowOrAsksForOne) {
    auto application = Gtk::Application::create("com.quillmere.activationtest" + std::to_string(getpid()),
                                                Gio::Application::Flags::NON_UNIQUE);
    g_set_application_name("Activation Probe");
    VornAppActivationDelegate delegate(application);
    int reopenRequests = 0;
    // A window as the C toolkit makes it stays the application's while hidden, as a main window
    // that is hidden to the tray does.
    GtkWindow* studio = nullptr;
    auto reopen = VornNotificationCenter::defaultCenter().addObserver(
        VornAppActivationDelegate::reopenStudioWindowNotification, [&](const std::any&) {
            ++reopenRequests;
            if (!studio) {
                studio = GTK_WINDOW(gtk_window_new());
                gtk_application_add_window(application->gobj(), studio);
            }
            gtk_window_present(studio);
        });
    auto studioShown = [&] { return studio && gtk_widget_get_visible(GTK_WIDGET(studio)); };

    bool checked = false;
    application->signal_activate().connect(
        [&] {
            if (checked) return;
            checked = true;
            // The first activation found no window: the app was asked for one, once.
            EXPECT_EQ(reopenRequests, 1);
            ASSERT_TRUE(studioShown());
            const auto entries = VornAppLogger::shared("Activation Probe").recentEntries(5);
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.front().category, "lifecycle");
            EXPECT_EQ(entries.front().message.rfind("Activation Probe v", 0), 0u) << entries.front().message;
            EXPECT_NE(entries.front().message.find(") launched (Linux "), std::string::npos);

            // The main window hidden behind a visible panel and a dialog: activation raises the
            // main window, not the panel or the dialog, and asks for nothing.
            gtk_widget_set_visible(GTK_WIDGET(studio), false);
            VornFloatingPanelWindow panel;
            Gtk::Window dialog;
            gtk_window_set_transient_for(dialog.gobj(), studio);
            application->add_window(panel);
            application->add_window(dialog);
            panel.present();
            application->activate();
            EXPECT_TRUE(studioShown());
            EXPECT_FALSE(dialog.get_visible());
            EXPECT_EQ(reopenRequests, 1);

            // With only a panel left, activating raises nothing and asks for nothing.
            application->remove_window(dialog);
            gtk_window_destroy(studio);
            application->activate();
            EXPECT_TRUE(panel.get_visible());
            EXPECT_EQ(application->get_windows().size(), 1u);
            EXPECT_EQ(reopenRequests, 1);
            application->remove_window(panel);
            application->quit();
        },
        true);
    EXPECT_EQ(application->run(), 0);
    EXPECT_TRUE(checked);
}

TEST(VornAppActivationDelegate, AnAppWithoutANameLogsUnderItsProcessName) {
    std::ifstream comm("/proc/self/comm");
    std::string processName;
    std::getline(comm, processName);
    EXPECT_EQ(VornAppActivationDelegate::appName(nullptr), processName);
    EXPECT_EQ(VornAppActivationDelegate::appName(""), processName);
    EXPECT_EQ(VornAppActivationDelegate::appName("Brevik"), "Brevik");
}
