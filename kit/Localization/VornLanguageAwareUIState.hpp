#pragma once

#include "kit/System/VornNotificationCenter.hpp"

#include <sigc++/signal.h>

#include <cstdint>
#include <memory>

namespace vorn {

// The base of view states whose texts follow the interface language: every language change seen
// raises `languageRevision` by one, on a later turn of the main loop, and views that read it draw
// their texts again. The observation ends with the state. Main thread only.
class VornLanguageAwareUIState {
public:
    VornLanguageAwareUIState();
    virtual ~VornLanguageAwareUIState();
    VornLanguageAwareUIState(const VornLanguageAwareUIState&) = delete;
    VornLanguageAwareUIState& operator=(const VornLanguageAwareUIState&) = delete;

    std::int64_t languageRevision() const { return languageRevision_; }
    sigc::signal<void()>& signalLanguageRevisionChanged() { return languageRevisionChanged_; }

private:
    std::int64_t languageRevision_ = 0;
    sigc::signal<void()> languageRevisionChanged_;
    // The posted increments hold this weakly, so a state gone before they run is left alone.
    std::shared_ptr<VornLanguageAwareUIState*> self_;
    VornNotificationCenter::Observation observation_;
};

}  // namespace vorn
