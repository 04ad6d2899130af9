#pragma once

namespace vorn {

// How the credits account stands, from signed out to a problem that stops requests.
enum class VornCreditsHealthStatus { disconnected, healthy, warning, critical };

}  // namespace vorn
