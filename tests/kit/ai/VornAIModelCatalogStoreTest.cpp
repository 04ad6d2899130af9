/*
 * Runs a catalog store against loopback HTTP fakes and checks what it publishes, in which order,
 * and how many catalog requests that costs. The fixture turns property changes into names in one
 * list, so a test can compare a whole refresh as a sequence. A refresh finishes on the main loop,
 * so tests pump that loop until the store reports idle before they read its properties.
 */
#include "kit/Cloud/VornAIModelCatalogStore.hpp"

#include "CatalogFixtures.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using nlohmann::json;
using Response = RecordingHttpServer::Response;

// A store on a registry of its own folder, with the catalog address and the local servers on
// loopback fakes; every publication is recorded by name.
class VornAIModelCatalogStoreTest : public ::testing::Test {
protected:
    VornAIModelCatalogStoreTest() {
        // The constructor body runs after the members are initialised, so the store already
        // exists. Anything it announced while being created would be missed here.
        store->isSyncing().signalChanged().connect(
            [this](const auto&) { published.push_back(store->isSyncing().get() ? "syncing" : "idle"); });
        store->document().signalChanged().connect([this](const auto&) { published.push_back("document"); });
        store->meta().signalChanged().connect([this](const auto&) { published.push_back("meta"); });
        store->discoveredLocalModels().signalChanged().connect([this](const auto&) { published.push_back("local"); });
    }
    std::string base(const RecordingHttpServer& server) const {
        return "http://127.0.0.1:" + std::to_string(server.port());
    }
    // A failed wait returns from this helper but not from the calling test, which then goes on
    // with its own checks.
    void refreshAndWait(bool force, bool discoverLocal) {
        const auto before = published.size();
        store->refresh(force, discoverLocal);
        // Idle alone is not enough, since the store may still be idle from before the refresh.
        // Something new must have been published as well.
        ASSERT_TRUE(iterateMainContextUntil([&] { return published.size() > before && !store->isSyncing().get(); }));
    }

    TemporaryDirectory folder{"vorn-catalog-store"};
    // The registry below is given its own address, which has to win over this one; the request
    // counter on the loopback server shows that it does.
    ScopedEnvironment override{"QUILLMERE_AI_MODELS_URL", "https://override.example/models.json"};
    // These are declared before the servers whose handlers use them, so they are destroyed after
    // those servers.
    std::atomic<int> catalogRequests{0};
    std::atomic<bool> ollamaUp{true};
    RecordingHttpServer catalog{[this](const RecordingHttpServer::Request&) {
        ++catalogRequests;
        Response answer{200, catalogDocument("remote-1", {catalogModel("llama3.2", "ollama")}).dump()};
        answer.headers = {{"ETag", "\"r1\""}};
        return answer;
    }};
    RecordingHttpServer ollama{[this](const RecordingHttpServer::Request&) {
        if (!ollamaUp) return Response{503, "{}"};
        return Response{200, R"({"models":[{"name":"llama3.2","size":2000000000}]})"};
    }};
    std::shared_ptr<VornAIModelRegistry> registry = std::make_shared<VornAIModelRegistry>(
        folder.path() / "AI", "http://127.0.0.1:" + std::to_string(catalog.port()) + "/models.json");
    // Nothing listens on the second address, so any local model that turns up came from the Ollama
    // fake.
    std::shared_ptr<VornAIModelCatalogStore> store = VornAIModelCatalogStore::create(
        registry, {base(ollama), "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()) + "/v1"});
    std::vector<std::string> published;
};

TEST_F(VornAIModelCatalogStoreTest, StartsFromTheShippedCatalogWithoutAskingAnyone) {
    EXPECT_EQ(store->document().get(), VornAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(store->meta().get().origin, VornAICatalogOrigin::bundled);
    // Before the first refresh the meta names the built-in address, not the one the registry was
    // given.
    EXPECT_EQ(store->meta().get().sourceUrl, std::string(VornAIModelRegistry::defaultCatalogURL));
    EXPECT_EQ(store->meta().get().catalogVersion, std::nullopt);
    EXPECT_TRUE(store->discoveredLocalModels().get().empty());
    // A sync the store began of its own accord, at once or on a later turn, would be running by the time a hop
    // posted now has run: it says so as it starts.
    ASSERT_TRUE(everyEarlierHopRan());
    EXPECT_FALSE(store->isSyncing().get());
    EXPECT_EQ(catalogRequests, 0);
    EXPECT_TRUE(published.empty());
}

TEST_F(VornAIModelCatalogStoreTest, ARefreshPublishesEachStepInOrderAndASecondOneMeanwhileIsDropped) {
    EXPECT_TRUE(store->refresh(true, true));
    // The second call also returns true although its work is dropped; the single catalog request
    // below is the proof.
    EXPECT_TRUE(store->refresh(true, true));
    ASSERT_TRUE(iterateMainContextUntil([&] { return !published.empty() && published.back() == "idle"; }));
    // The first document and meta pair is the catalog loaded from disk, the second is the outcome
    // of the sync. Local models follow, and idle comes last.
    EXPECT_EQ(published,
              (std::vector<std::string>{"syncing", "document", "meta", "document", "meta", "local", "idle"}));
    EXPECT_EQ(catalogRequests, 1);
    EXPECT_EQ(store->document().get().catalogVersion, "remote-1");
    EXPECT_EQ(store->meta().get().origin, VornAICatalogOrigin::remote);
    EXPECT_EQ(store->meta().get().etag, "\"r1\"");
    ASSERT_EQ(store->discoveredLocalModels().get().size(), 1u);
    EXPECT_EQ(store->discoveredLocalModels().get()[0].catalogMatch->id, "llama3.2");
}

TEST_F(VornAIModelCatalogStoreTest, AFreshCacheCostsNoRequestAndLocalModelsStayUnlessAsked) {
    refreshAndWait(true, true);
    ASSERT_EQ(store->discoveredLocalModels().get().size(), 1u);
    published.clear();

    // The cache was written a moment ago, so the unforced sync sends no request, yet both document
    // and meta pairs are still published.
    refreshAndWait(false, false);
    EXPECT_EQ(catalogRequests, 1);
    EXPECT_EQ(published, (std::vector<std::string>{"syncing", "document", "meta", "document", "meta", "idle"}));
    EXPECT_EQ(store->discoveredLocalModels().get().size(), 1u);

    // With the servers down, a refresh that asks them ends with no local models.
    ollamaUp = false;
    refreshAndWait(false, true);
    EXPECT_TRUE(store->discoveredLocalModels().get().empty());
}

TEST_F(VornAIModelCatalogStoreTest, AFailedSyncLeavesTheLoadedCatalogPublished) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()) + "/m.json";
    auto offline = std::make_shared<VornAIModelRegistry>(folder.path() / "offline", nowhere);
    auto lonely = VornAIModelCatalogStore::create(offline, {base(ollama), base(ollama)});
    bool done = false;
    // Turns false when the sync starts and true when it ends, so the wait below cannot finish
    // early.
    lonely->isSyncing().signalChanged().connect([&](const auto&) { done = !lonely->isSyncing().get(); });
    EXPECT_TRUE(lonely->refresh(false, false));
    ASSERT_TRUE(iterateMainContextUntil([&] { return done; }));
    EXPECT_EQ(lonely->document().get(), VornAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(lonely->meta().get().origin, VornAICatalogOrigin::bundled);
    // The meta now carries the registry's own address, which shows that the loaded state was
    // published even though the fetch failed.
    EXPECT_EQ(lonely->meta().get().sourceUrl, nowhere);
}

}  // namespace
}  // namespace vorn::test
