#pragma once

#include <chrono>
#include <functional>

namespace vorn::test {

// Runs the default main context until `done` holds or `limit` passes; true when it held.
// Generous limits keep tests steady on a loaded machine.
bool iterateMainContextUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

// Runs the default main context until a hop to the main thread posted now has run: every hop posted before it
// (a worker's result, an answer put off to a later turn) ran first, as they run in the order posted.
bool everyEarlierHopRan();

// Runs the default main context for a span, so that something that must not happen has had its chance.
void iterateMainContextFor(std::chrono::milliseconds span);

}  // namespace vorn::test
