/*
 * Collects the program's names from GLib and the C library, turning a null from GLib into nullopt,
 * since a std::string must not be built from null.
 */
#include "kit/Cloud/VornAppBundle.hpp"

#include <glib.h>

#include <cerrno>

namespace vorn {
namespace {

std::optional<std::string> text(const char* value) {
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace

VornAppBundle VornAppBundle::main() {
    return {text(g_get_application_name()), text(g_get_prgname()), program_invocation_short_name};
}

}  // namespace vorn
