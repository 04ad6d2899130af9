/*
 * Throws from a gtkmm signal handler and from an idle callback, and checks that each exception is
 * logged once while the main loop keeps running. The barrier reports to a logger in a temporary
 * directory, whose recent entries are compared at the end.
 */
#include "app/App/KavoSlotExceptionLogging.hpp"

#include <gtest/gtest.h>

#include <glibmm/main.h>
#include <gtkmm/button.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn {
namespace {

// Not derived from std::exception, so it has no what() text to log.
struct OddThrowable {};

TEST(KavoSlotExceptionLogging, WhatASlotThrowsIsLoggedOnceAndTheLoopGoesOn) {
    test::TemporaryDirectory temp;
    VornAppLogger logger("Slot Test", temp / "logs");
    ExceptionBarrier::setLogger(&logger);
    // Declared after the logger and so destroyed before it: the barrier drops its pointer while
    // the logger still exists, even when an assertion returns early.
    struct ResetLogger {
        ~ResetLogger() { ExceptionBarrier::setLogger(nullptr); }
    } resetLogger;
    KavoSlotExceptionLogging::install();
    KavoSlotExceptionLogging::install();  // a second start of the application adds no second handler

    // Without the handler, gtkmm aborts the process on either of these.
    Gtk::Button button;
    button.signal_clicked().connect([] { throw std::runtime_error("click went wrong"); });
    g_signal_emit_by_name(button.gobj(), "clicked");
    bool nextIdleRan = false;
    Glib::signal_idle().connect_once([] { throw OddThrowable{}; });
    // Queued after the throwing callback at the same priority, so its flag shows that the loop
    // went on.
    Glib::signal_idle().connect_once([&] { nextIdleRan = true; });
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return nextIdleRan; }));

    std::vector<std::pair<std::string, std::string>> logged;
    for (const auto& entry : logger.recentEntries(10, VornLogLevel::error))
        logged.emplace_back(entry.category, entry.message);
    // Newest first: the idle callback threw after the click.
    EXPECT_EQ(logged, (std::vector<std::pair<std::string, std::string>>{
                          {"gtkmm-slot", "Exception of an unknown type stopped at the main loop"},
                          {"gtkmm-slot", "Exception stopped at the main loop: click went wrong"}}));
}

}  // namespace
}  // namespace vorn
