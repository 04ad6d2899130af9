#include "support/unit/ManualClock.hpp"

namespace vorn::test {

// A fixed, readable starting point: 2026-01-15T10:00:00Z.
ManualClock::ManualClock()
    : wall_(std::chrono::system_clock::time_point(std::chrono::seconds(1768471200))),
      mono_(std::chrono::steady_clock::time_point(std::chrono::hours(1000))) {}

}  // namespace vorn::test
