#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/Web/KavoWebEngineHooks.hpp"

namespace vorn::bench {

// Web-engine memory levers the pool host compares against the engine's defaults, which the application keeps.
struct PoolEngineLevers {
    // When a web process starts releasing memory, as in the engine's memory-pressure handler.
    struct MemoryPressure {
        unsigned limitMiB;
        double conservativeThreshold;  // fraction of the limit: caches go
        double strictThreshold;        // fraction of the limit: everything that can be rebuilt goes
        double pollSeconds;
    };

    // The engine's page and memory caches of a document viewer: nothing a messaging page goes back to.
    bool documentViewerCache = false;
    std::optional<MemoryPressure> memoryPressure;
    // Draws a view in software until it is first on screen.
    bool softwareDrawingWhileHidden = false;
    // Variables web processes start with, read by the C library or the script engine when a process starts.
    std::map<std::string, std::string> webProcessEnvironment;

    // "application" (the engine's defaults), or the defaults with one lever: "cache", "pressure",
    // "pressure-tight", "hidden", "arenas", "heap-growth"; nothing for another name.
    static std::optional<PoolEngineLevers> named(const std::string& name);

    // Sets what web processes inherit from the environment; before any thread or web process starts.
    void setWebProcessEnvironment() const;

    // The pool's hooks that pull these levers.
    KavoWebEngineHooks hooks() const;
};

}  // namespace vorn::bench
