#pragma once

#include <gtkmm/widget.h>

#include "app/ViewModels/Contracts/KavoHumanAttentionBanner.hpp"
#include "app/ViewModels/Needs/KavoServicePaneActions.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"

namespace vorn {

// The pieces the web stage shows around or instead of a page: the human-attention strip, the
// error card over a page whose load failed, and the card that stands in for a service without a
// live page. Each is built from the view model's state at that moment and calls its operations.
struct KavoStageOverlays {
    static Gtk::Widget* humanAttentionStrip(const KavoServicePaneActions& paneActions,
                                            const KavoHumanAttentionBanner& banner);
    static Gtk::Widget* errorOverlay(const KavoServicePaneActions& paneActions, const KavoServiceInstance& service,
                                     const std::string& message);
    static Gtk::Widget* sleepingOrLazyView(const KavoServicePaneActions& paneActions,
                                           const KavoServiceInstance& service, const KavoServiceRuntimeState& state);
};

}  // namespace vorn
