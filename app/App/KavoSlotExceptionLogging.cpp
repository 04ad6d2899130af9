#include "app/App/KavoSlotExceptionLogging.hpp"

#include <glibmm/exceptionhandler.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

void KavoSlotExceptionLogging::install() {
    // gtkmm calls its handlers inside its catch block; returning normally marks the exception handled.
    static const bool installed = [] {
        Glib::add_exception_handler([] { ExceptionBarrier::reportCurrentException("gtkmm-slot"); });
        return true;
    }();
    (void)installed;
}

}  // namespace vorn
