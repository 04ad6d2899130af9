#pragma once

#include <functional>

#include <gtk/gtk.h>

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// The pool's resident web view of a service, or null; never creates one.
using KavoWebViewLookup = std::function<GtkWidget*(const VornUUID& serviceID)>;

}  // namespace vorn
