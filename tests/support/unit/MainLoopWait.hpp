#pragma once

#include <chrono>
#include <functional>

namespace vorn::test {

// Runs the default main context until `done` holds or `limit` passes; true when it held.
// Generous limits keep tests steady on a loaded machine.
bool iterateMainContextUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace vorn::test
