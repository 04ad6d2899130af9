#pragma once

#include <optional>

namespace vorn {

// How the pool asks the web engine to spend memory; bench/pool-memory.py compares the levers. The
// defaults are the application's: the engine's own, as neither the cache model nor the
// memory-pressure limits saved memory on the chat page.
struct KavoWebEngineTuning {
    // When a web process starts releasing memory, as in the engine's memory-pressure handler.
    struct MemoryPressure {
        unsigned limitMiB;
        double conservativeThreshold;  // fraction of the limit: caches go
        double strictThreshold;        // fraction of the limit: everything that can be rebuilt goes
        double pollSeconds;
    };

    // No page or memory cache: nothing a messaging page goes back to.
    bool documentViewerCache = false;
    std::optional<MemoryPressure> memoryPressure;
    // Draws a view in software until it is first on screen. It saved about 5 MiB per awake
    // service, but a page that changes its drawing while shown is not yet proven to draw right,
    // so the application leaves it off.
    bool softwareDrawingWhileHidden = false;

    static KavoWebEngineTuning engineDefaults() { return {false, std::nullopt, false}; }
};

}  // namespace vorn
