#pragma once

#include "kit/System/BackgroundWork.hpp"

#include <cstddef>

namespace vorn::test {

// Lowers the background workers' bound for a scope and restores the default afterwards; zero stands
// for a system that has no thread to give.
class ScopedWorkerBound {
public:
    explicit ScopedWorkerBound(std::size_t bound) { BackgroundWork::setWorkerBound(bound); }
    ~ScopedWorkerBound() { BackgroundWork::setWorkerBound(BackgroundWork::defaultWorkerBound); }
    ScopedWorkerBound(const ScopedWorkerBound&) = delete;
    ScopedWorkerBound& operator=(const ScopedWorkerBound&) = delete;
};

// A system with no thread to give while it lives. A worker of earlier work may outlive that work for a moment and
// would take the next; it is ended first.
class NoThreadToGive {
public:
    NoThreadToGive() { BackgroundWork::stopAll(); }

private:
    ScopedWorkerBound bound_{0};
};

}  // namespace vorn::test
