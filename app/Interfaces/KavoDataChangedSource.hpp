#pragma once

#include "app/Interfaces/KavoObservation.hpp"

#include <functional>
#include <memory>

namespace vorn {

// Tells the workspace that the store on disk may have changed: the command-line program's signal, or the store
// folder's monitor, which reports a change of its files by any program (a hand edit, a sync tool, `vornkavo
// --store-dir`, this program too: the handler finds out what changed).
class KavoDataChangedSource {
public:
    virtual ~KavoDataChangedSource() = default;
    // `handler` runs on the main loop for every change until the observation is destroyed.
    [[nodiscard]] virtual std::unique_ptr<KavoObservation> observe(std::function<void()> handler) = 0;
};

}  // namespace vorn
