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

}  // namespace vorn::test
