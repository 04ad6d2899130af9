/*
 * Turns the exception being handled into one line of text and sends it to the logger, or to
 * standard error when none is set. A second catch covers failures in that work itself, since an
 * exception leaving a noexcept function would end the process.
 */
#include "kit/System/ExceptionBarrier.hpp"

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

std::atomic<VornAppLogger*> barrierLogger{nullptr};

std::string describeCurrentException() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        return std::string("Exception stopped at the main loop: ") + error.what();
    } catch (...) {
        return "Exception of an unknown type stopped at the main loop";
    }
}

}  // namespace

void ExceptionBarrier::setLogger(VornAppLogger* logger) { barrierLogger.store(logger); }

void ExceptionBarrier::reportCurrentException(std::string_view category) noexcept {
    // With nothing being handled there is nothing to report, and rethrowing a null exception
    // pointer is undefined.
    if (!std::current_exception()) return;
    try {
        const std::string message = describeCurrentException();
        if (auto* logger = barrierLogger.load()) {
            logger->error(message, category);
        } else {
            // The length is passed along because a string_view need not end in a null character.
            std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(category.size()), category.data(), message.c_str());
        }
    } catch (...) {
        // Logging itself failed (no memory, no disk): the loop still goes on.
        std::fputs("An exception stopped at the main loop could not be logged\n", stderr);
    }
}

}  // namespace vorn
