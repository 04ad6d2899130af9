#pragma once

#include <optional>

namespace vorn {

// How the pool asks the web engine to spend memory. The defaults are the application's; the
// memory benchmark compares each lever with the engine's own behaviour.
struct KavoWebEngineTuning {
    // When a web process starts releasing memory, as in the engine's memory-pressure handler.
    struct MemoryPressure {
        unsigned limitMiB;
        double conservativeThreshold;  // fraction of the limit: caches go
        double strictThreshold;        // fraction of the limit: everything that can be rebuilt goes
        double pollSeconds;
    };

    // Messaging pages never go back and forth between documents, so the engine's page and
    // memory caches only hold pages nobody returns to.
    bool documentViewerCache = true;
    std::optional<MemoryPressure> memoryPressure;
    // A view that is not on screen draws nothing, so it needs no accelerated drawing surfaces.
    bool softwareDrawingWhileHidden = false;

    static KavoWebEngineTuning engineDefaults() { return {false, std::nullopt, false}; }
};

}  // namespace vorn
