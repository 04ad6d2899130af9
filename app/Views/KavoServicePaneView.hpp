#pragma once

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/progressbar.h>

#include "app/ViewModels/Needs/KavoServicePaneActions.hpp"
#include "app/Views/KavoWebStageContainer.hpp"
#include "app/Views/KavoWebViewLookup.hpp"
#include "core/Models/KavoLoadFailure.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// One pane of the stage: the service's live page with its loading bar and error card (and the
// loading sign until the page first paints), or the placeholder card while the service has no live page.
class KavoServicePaneView : public Gtk::Overlay {
public:
    KavoServicePaneView(const KavoServicePaneActions& paneActions, KavoWebViewLookup webViews);

    // Shows this service as the view model now holds it.
    void show(const KavoServiceInstance& service);
    bool showsLivePage() const { return live_; }

private:
    void setLoading(bool loading);
    void showLoadingSign(const KavoServiceInstance* service);

    KavoServicePaneActions paneActions_;
    KavoWebViewLookup webViews_;
    Gtk::Box content_{Gtk::Orientation::VERTICAL};
    KavoWebStageContainer container_;
    Gtk::Widget* placeholder_ = nullptr;
    Gtk::ProgressBar loadingBar_;
    Gtk::Widget* errorCard_ = nullptr;
    Gtk::Widget* loadingSign_ = nullptr;
    ScopedConnection pulse_;
    bool live_ = false;
    // What the placeholder and error card were built from, so equal states rebuild nothing.
    std::optional<std::tuple<KavoServiceInstance, KavoServiceLifecycle, VornLanguage>> placeholderKey_;
    std::optional<std::tuple<KavoServiceInstance, KavoLoadFailure, VornLanguage>> errorKey_;
    std::optional<KavoServiceInstance> loadingSignKey_;
};

}  // namespace vorn
