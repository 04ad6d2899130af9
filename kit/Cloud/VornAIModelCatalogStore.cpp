/*
 * Keeps the published catalog state in step with the registry without making the caller wait for
 * files or network. A refresh starts a worker that loads, syncs and, if asked, looks for local
 * models, and each result returns through a delivery that publishes it. The worker holds the
 * registry strongly but the store weakly, so a store can go away during a refresh and the
 * remaining results are dropped.
 */
#include "kit/Cloud/VornAIModelCatalogStore.hpp"

#include "kit/System/BackgroundWork.hpp"

namespace vorn {

std::shared_ptr<VornAIModelCatalogStore> VornAIModelCatalogStore::shared() {
    static const auto store = create(VornAIModelRegistry::shared());
    return store;
}

std::shared_ptr<VornAIModelCatalogStore> VornAIModelCatalogStore::create(std::shared_ptr<VornAIModelRegistry> registry,
                                                                         VornAILocalModelServers localServers) {
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the store
    // for weak_from_this in refresh to work.
    return std::shared_ptr<VornAIModelCatalogStore>(
        new VornAIModelCatalogStore(std::move(registry), std::move(localServers)));
}

namespace {

VornAIModelSyncMeta bundledMeta() {
    VornAIModelSyncMeta meta;
    meta.sourceUrl = std::string(VornAIModelRegistry::defaultCatalogURL);
    meta.origin = VornAICatalogOrigin::bundled;
    return meta;
}

}  // namespace

VornAIModelCatalogStore::VornAIModelCatalogStore(std::shared_ptr<VornAIModelRegistry> registry,
                                                 VornAILocalModelServers localServers)
    : registry_(std::move(registry)),
      localServers_(std::move(localServers)),
      document_(VornAIModelRegistry::loadBundledFallback()),
      meta_(bundledMeta()) {}

tl::expected<void, BackgroundWorkError> VornAIModelCatalogStore::refresh(bool force, bool discoverLocal) {
    // An overlapping call counts as success, but its force and discoverLocal are dropped, not
    // queued.
    if (isSyncing_.get()) return {};
    // The registry's steps run one after another on a worker; each result is posted in order.
    auto started = BackgroundWork::start(
        [weak = weak_from_this(), registry = registry_, servers = localServers_, force, discoverLocal] {
            // The store is locked only on delivery, which keeps it alive while apply runs and
            // skips apply if it is gone.
            const auto hop = [weak](auto apply) {
                BackgroundWork::deliver([weak, apply = std::move(apply)]() mutable {
                    if (const auto store = weak.lock()) apply(*store);
                });
            };
            auto current = registry->loadCurrent();
            hop([current = std::move(current)](VornAIModelCatalogStore& store) mutable {
                store.publish(std::move(current.document), std::move(current.meta));
            });
            // The sync result carries a document even when nothing new was fetched, so it is
            // published in either case.
            auto synced = registry->syncIfNeeded(force);
            hop([synced = std::move(synced)](VornAIModelCatalogStore& store) mutable {
                store.publish(std::move(synced.document), std::move(synced.meta));
            });
            if (discoverLocal) {
                auto local = registry->discoverLocalModels(servers.ollamaBaseURL, servers.lmStudioBaseURL);
                hop([local = std::move(local)](VornAIModelCatalogStore& store) mutable {
                    store.discoveredLocalModels_.change([&](auto& models) { models = std::move(local); });
                });
            }
            // Posted last, so isSyncing falls only after the results have been applied.
            hop([](VornAIModelCatalogStore& store) { store.setSyncing(false); });
        });
    // This may follow the start because results are applied on the main thread, which is still
    // busy here; the closing setSyncing(false) cannot overtake it.
    if (started) setSyncing(true);
    return started;
}

void VornAIModelCatalogStore::publish(VornAIModelCatalogDocument document, VornAIModelSyncMeta meta) {
    document_.change([&](auto& current) { current = std::move(document); });
    meta_.change([&](auto& current) { current = std::move(meta); });
}

void VornAIModelCatalogStore::setSyncing(bool syncing) {
    isSyncing_.change([syncing](bool& current) { current = syncing; });
}

}  // namespace vorn
