#pragma once

// The workspace view model on a store, with a page pool that loads nothing and a dock badge that
// draws nothing: what the benchmarks of the view model and of its views stand on.
#include <memory>

#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app_core/InertWebViewPool.hpp"
#include "app_core/SilentDockBadgeRenderer.hpp"

namespace vorn::bench {

struct InertWorkspace {
    // Lent to the view model, which goes first.
    std::unique_ptr<test::InertWebViewPool> pool;
    std::unique_ptr<KavoWorkspaceViewModel> viewModel;
};

inline InertWorkspace makeInertWorkspace(std::shared_ptr<KavoPersistenceStore> store, const Clock& clock,
                                         Scheduler& scheduler, VornAppLogger& logger) {
    InertWorkspace workspace{std::make_unique<test::InertWebViewPool>(), nullptr};
    KavoWorkspaceViewModel::Dependencies dependencies;
    dependencies.store = std::move(store);
    dependencies.webPool = workspace.pool.get();
    dependencies.dockBadgeRenderer = std::make_unique<test::SilentDockBadgeRenderer>();
    dependencies.clock = &clock;
    dependencies.scheduler = &scheduler;
    dependencies.logger = &logger;
    workspace.viewModel = std::make_unique<KavoWorkspaceViewModel>(std::move(dependencies));
    return workspace;
}

}  // namespace vorn::bench
