#pragma once

#include "kit/Cloud/VornAIDiscoveredLocalModel.hpp"
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"
#include "kit/Cloud/VornAIModelRegistry.hpp"
#include "kit/Cloud/VornAIModelSyncMeta.hpp"
#include "kit/System/BackgroundWorkError.hpp"
#include "kit/Utilities/Published.hpp"

#include <tl/expected.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

// Where the local model servers listen.
struct VornAILocalModelServers {
    std::string ollamaBaseURL = "http://127.0.0.1:11434";
    std::string lmStudioBaseURL = "http://127.0.0.1:1234/v1";
};

// The model catalog as the views see it, on the main thread: the current document, its sync
// record, the models found on the local servers, and whether a refresh runs. `refresh` is the
// only operation that changes them; each assignment emits its property's change signal, also when
// the value stayed the same.
class VornAIModelCatalogStore : public std::enable_shared_from_this<VornAIModelCatalogStore> {
public:
    // The process's store on the shared registry, made on first use (on the main thread).
    static std::shared_ptr<VornAIModelCatalogStore> shared();
    // Starts from the shipped catalog, read at once; no network, and the registry is not asked.
    static std::shared_ptr<VornAIModelCatalogStore> create(std::shared_ptr<VornAIModelRegistry> registry,
                                                           VornAILocalModelServers localServers = {});

    const Published<VornAIModelCatalogDocument>& document() const { return document_; }
    const Published<VornAIModelSyncMeta>& meta() const { return meta_; }
    const Published<std::vector<VornAIDiscoveredLocalModel>>& discoveredLocalModels() const {
        return discoveredLocalModels_;
    }
    const Published<bool>& isSyncing() const { return isSyncing_; }

    // Loads the current catalog, syncs it when due (always with `force`), asks the local servers
    // when `discoverLocal`, and publishes each result as it comes. Does nothing while a refresh runs;
    // fails, and changes nothing, when no worker can take it.
    [[nodiscard]] tl::expected<void, BackgroundWorkError> refresh(bool force, bool discoverLocal);

private:
    VornAIModelCatalogStore(std::shared_ptr<VornAIModelRegistry> registry, VornAILocalModelServers localServers);
    void publish(VornAIModelCatalogDocument document, VornAIModelSyncMeta meta);
    void setSyncing(bool syncing);

    const std::shared_ptr<VornAIModelRegistry> registry_;
    const VornAILocalModelServers localServers_;
    OwnedPublished<VornAIModelCatalogDocument, VornAIModelCatalogStore> document_;
    OwnedPublished<VornAIModelSyncMeta, VornAIModelCatalogStore> meta_;
    OwnedPublished<std::vector<VornAIDiscoveredLocalModel>, VornAIModelCatalogStore> discoveredLocalModels_;
    OwnedPublished<bool, VornAIModelCatalogStore> isSyncing_{false};
};

}  // namespace vorn
