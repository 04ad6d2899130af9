/*
 * Checks how the registry picks its catalog address, loads a catalog from cache or fallback,
 * refreshes it over HTTP and lists the models of local servers. Tests prepare models.json and
 * sync-meta.json in a temporary folder, queue answers on a loopback server, then compare the
 * returned result, the requests sent and the files left behind. Most registries are made afresh on
 * the same folder, so what carries over between them is what lies on disk.
 */
#include "kit/Cloud/VornAIModelRegistry.hpp"

#include "CatalogFixtures.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "support/unit/FileMode.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

using nlohmann::json;
using Response = RecordingHttpServer::Response;

// Models are named model-0, model-1 and so on; a count of 0 gives a catalog that the registry
// refuses. The extra member and the indentation would be lost if the text were parsed into known
// fields and written out again, which makes a byte comparison meaningful.
std::string catalogText(const std::string& version, int models = 1) {
    json list = json::array();
    for (int i = 0; i < models; ++i) list.push_back(catalogModel("model-" + std::to_string(i)));
    json document = catalogDocument(version, list, {catalogProvider("openai")});
    document["memberFromTheFuture"] = {{"kept", true}};
    return document.dump(2);
}

// A negative argument gives a time in the future: -600 means ten minutes ahead.
std::string secondsAgo(int seconds) {
    return IsoDate::format(std::chrono::system_clock::now() - std::chrono::seconds(seconds));
}

// The maker's catalog address on 127.0.0.1, answering from a queue (500 when it is empty).
class CatalogServer {
public:
    void answer(Response response) {
        // Tests queue answers while the server may be handling a request, so both sides take the
        // same lock.
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(response));
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.port()) + "/api/v1/ai/models.json"; }
    std::vector<RecordingHttpServer::Request> requests() const { return server_.requests(); }

private:
    std::mutex mutex_;
    std::deque<Response> queue_;
    // Declared last, so the queue and its mutex exist before the server starts and are still there
    // while it shuts down.
    RecordingHttpServer server_{[this](const RecordingHttpServer::Request&) {
        std::lock_guard lock(mutex_);
        // An unplanned request gets a failure at once, so a test sees a failed fetch instead of a
        // stall.
        if (queue_.empty()) return Response{500, R"({"error":"nothing queued"})"};
        auto next = std::move(queue_.front());
        queue_.pop_front();
        return next;
    }};
};

class VornAIModelRegistryTest : public ::testing::Test {
protected:
    // Each call builds a new object on the same folder and, by default, the queueing server's
    // address.
    VornAIModelRegistry registry(std::optional<std::string> url = std::nullopt) {
        return VornAIModelRegistry(folder.path() / "AI", url ? url : server.url());
    }
    // Without a meta argument an existing sync-meta.json stays as it is; only the models file is
    // replaced.
    void writeCache(const std::string& models, std::optional<VornAIModelSyncMeta> meta = std::nullopt) {
        ASSERT_TRUE(ensurePrivateDirectory(folder.path() / "AI"));
        ASSERT_TRUE(writeFileAtomically(folder.path() / "AI" / "models.json", models));
        if (meta) {
            ASSERT_TRUE(writeFileAtomically(folder.path() / "AI" / "sync-meta.json", meta->toJSON().dump()));
        }
    }
    VornAIModelSyncMeta checkedMeta(std::string lastCheckedAt, std::optional<std::string> etag = "\"v1\"") const {
        VornAIModelSyncMeta meta;
        meta.etag = std::move(etag);
        // Copied here because the next line moves the string away; swapping the two would leave
        // the sync time empty.
        meta.lastSyncedAt = lastCheckedAt;
        meta.lastCheckedAt = std::move(lastCheckedAt);
        meta.sourceUrl = server.url();
        meta.catalogVersion = "v1";
        meta.origin = VornAICatalogOrigin::remote;
        return meta;
    }
    // Gives nullopt when the file cannot be read, so a missing file can be compared like any other
    // content.
    std::optional<std::string> file(const std::string& name) const {
        auto content = readWholeFile(folder.path() / "AI" / name);
        return content ? std::optional<std::string>(*content) : std::nullopt;
    }

    TemporaryDirectory folder{"vorn-catalog"};
    // Sends the user defaults to the temporary folder. It reads folder.path(), so folder has to be
    // declared first.
    ScopedEnvironment config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    // Having no value here keeps an address from the developer's own environment out of the tests.
    ScopedEnvironment environment{"QUILLMERE_AI_MODELS_URL", std::nullopt};
    CatalogServer server;
};

TEST_F(VornAIModelRegistryTest, TheCatalogAddressComesFromTheOverrideTheEnvironmentTheDefaultsOrTheBuiltIn) {
    const std::string builtIn(VornAIModelRegistry::defaultCatalogURL);
    EXPECT_EQ(VornAIModelRegistry::resolvedCatalogURL(std::nullopt), builtIn);
    // The surrounding blanks and the newline must be gone when the address is read back.
    ASSERT_TRUE(VornUserDefaults::standard().set(VornAIModelRegistry::catalogURLDefaultsKey,
                                                 "  https://defaults.example/m.json\n"));
    EXPECT_EQ(VornAIModelRegistry::resolvedCatalogURL(std::nullopt), "https://defaults.example/m.json");
    {
        // An empty variable and a blank override both count as not given, so the lookup falls
        // through to the defaults. The block's end puts the variable back.
        ScopedEnvironment empty("QUILLMERE_AI_MODELS_URL", "");
        EXPECT_EQ(VornAIModelRegistry::resolvedCatalogURL(" \n "), "https://defaults.example/m.json");
    }
    ScopedEnvironment set("QUILLMERE_AI_MODELS_URL", "https://env.example/models/");
    // The defaults still hold an address here, so this also shows that the environment goes before
    // them. The trailing slash is kept.
    EXPECT_EQ(VornAIModelRegistry::resolvedCatalogURL("   "), "https://env.example/models/");
    EXPECT_EQ(VornAIModelRegistry::resolvedCatalogURL(" https://override.example/\n"), "https://override.example/");
}

TEST_F(VornAIModelRegistryTest, TheFallbackIsTheShippedCatalogOrAnEmptyOneMadeNow) {
    // The fallback's source must be the built-in address even while the environment names another.
    ScopedEnvironment set("QUILLMERE_AI_MODELS_URL", "https://env.example/models.json");
    // The first path is never written. The second holds valid JSON that lacks the rest of a
    // catalog, and must be treated like a missing file.
    for (const auto& resource : {folder.path() / "missing.json", folder.path() / "broken.json"}) {
        (void)writeFileAtomically(folder.path() / "broken.json", R"({"schemaVersion":1,"catalogVersion":"x"})");
        // One second of slack, because a time written in whole seconds can lie before the moment
        // it was taken: 12:00:05.7 would read back as 12:00:05.
        const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
        const auto empty = VornAIModelRegistry::loadBundledFallback(resource);
        EXPECT_EQ(empty.catalogVersion, "fallback");
        EXPECT_EQ(empty.schemaVersion, 1);
        EXPECT_EQ(empty.ttlSeconds, 21600);
        EXPECT_EQ(empty.source, std::string(VornAIModelRegistry::defaultCatalogURL));
        EXPECT_TRUE(empty.models.empty() && empty.providers.empty());
        const auto made = IsoDate::parse(empty.updatedAt);
        ASSERT_TRUE(made);
        EXPECT_GE(*made, before);
        // Parsing and formatting again must give the same text, so the stamp is in the form that
        // IsoDate itself writes.
        EXPECT_EQ(IsoDate::format(*made), empty.updatedAt);
    }
    EXPECT_NE(VornAIModelRegistry::loadBundledFallback().catalogVersion, "fallback");
}

TEST_F(VornAIModelRegistryTest, TheCurrentCatalogComesFromTheCacheOrTheFallback) {
    const auto shipped = VornAIModelRegistry::loadBundledFallback();
    {
        auto current = registry().loadCurrent();
        EXPECT_EQ(current.document, shipped);
        EXPECT_EQ(current.meta.origin, VornAICatalogOrigin::bundled);
        EXPECT_EQ(current.meta.sourceUrl, server.url());
        // There is no stored record at this point, so the version in the meta is taken from the
        // loaded document.
        EXPECT_EQ(current.meta.catalogVersion, shipped.catalogVersion);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "AI"));  // loading never writes
    }
    writeCache(catalogText("cached"));
    {
        auto current = registry().loadCurrent();
        EXPECT_EQ(current.document.catalogVersion, "cached");
        // With models but no record, the meta is made up from what is known: the address, the
        // document's version and the cache as origin. It has no tag and no times, so nothing
        // claims that a check took place.
        EXPECT_EQ(current.meta, (VornAIModelSyncMeta{std::nullopt, std::nullopt, std::nullopt, server.url(), "cached",
                                                     VornAICatalogOrigin::localCache}));
    }
    // A record with an unknown origin counts as none.
    ASSERT_TRUE(writeFileAtomically(folder.path() / "AI" / "sync-meta.json",
                                    R"({"sourceUrl":"https://x.example","origin":"elsewhere"})"));
    EXPECT_EQ(registry().loadCurrent().meta.origin, VornAICatalogOrigin::localCache);
    // A cache without models, or a damaged one, is passed over even beside a valid record.
    for (const std::string& models : {catalogText("empty", 0), std::string("{\"schemaVersion\": 1,")}) {
        writeCache(models, checkedMeta(secondsAgo(10)));
        auto current = registry().loadCurrent();
        EXPECT_EQ(current.document, shipped);
        EXPECT_EQ(current.meta.origin, VornAICatalogOrigin::bundled);
        // The stored tag belongs to a catalog that could not be used. Sending it could bring a
        // 304, which carries no models to put in its place.
        EXPECT_EQ(current.meta.etag, std::nullopt);
        EXPECT_EQ(current.meta.lastCheckedAt, std::nullopt);
    }
}

TEST_F(VornAIModelRegistryTest, AFreshCatalogIsNotFetchedAgain) {
    struct Case {
        std::string lastCheckedAt;
        std::int64_t ttlSeconds;
        bool fetched;
    };
    // A check 100 s old is fresh under a ttl of 3600, and one dated 600 s ahead counts as fresh
    // too. A ttl of 0 or -5 does not mean fetching each time: with 0, 290 s is still fresh and 310
    // s is not, which fits a lower bound of 300. An age of 20000 s is within 21600 and 22000 s is
    // past it. A time that cannot be read makes the catalog due.
    const std::vector<Case> cases{
        {secondsAgo(100), 3600, false},    {secondsAgo(-600), 3600, false},  {secondsAgo(290), 0, false},
        {secondsAgo(310), 0, true},        {secondsAgo(310), -5, true},      {secondsAgo(310), 300, true},
        {secondsAgo(20000), 21600, false}, {secondsAgo(22000), 21600, true}, {"2025-01-01T00:00:00.500Z", 3600, true},
        {"yesterday", 3600, true},
    };
    for (const auto& c : cases) {
        // The ttl is read from the cached document and the time of the last check from the record,
        // so a case needs both files.
        json cached = json::parse(catalogText("v1"));
        cached["ttlSeconds"] = c.ttlSeconds;
        writeCache(cached.dump(), checkedMeta(c.lastCheckedAt));
        // Fresh cases leave this answer in the queue. That does no harm, because each pass queues
        // the same one.
        server.answer({304, ""});
        // The server lives through the whole loop, so a pass looks at the difference and not at
        // the total.
        const auto before = server.requests().size();
        const auto result = registry().syncIfNeeded(false);
        EXPECT_EQ(server.requests().size() - before, c.fetched ? 1u : 0u) << c.lastCheckedAt << " " << c.ttlSeconds;
        EXPECT_FALSE(result.updated);
        if (!c.fetched) {
            // Without a request the check time must stay as stored, or repeated calls would keep
            // pushing the next fetch away.
            EXPECT_EQ(result.meta.lastCheckedAt, c.lastCheckedAt);
        }
    }
}

TEST_F(VornAIModelRegistryTest, ANotModifiedAnswerOnlyAdvancesTheCheck) {
    // The check is 4000 s old, which makes the catalog due, and the record holds the tag "v1" that
    // the request should carry.
    writeCache(catalogText("v1"), checkedMeta(secondsAgo(4000)));
    const auto modelsBefore = file("models.json");
    server.answer({304, ""});
    const auto result = registry().syncIfNeeded(false);
    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.headers.at("if-none-match"), "\"v1\"");
    EXPECT_EQ(sent.headers.at("accept"), "application/json");
    EXPECT_EQ(sent.headers.at("user-agent"), "VornKit-AICatalog/1.0");
    EXPECT_FALSE(result.updated);
    EXPECT_EQ(result.document.catalogVersion, "v1");
    EXPECT_EQ(result.meta.etag, "\"v1\"");
    // Only the check time moves to now. The sync time stays 4000 s back, since no new catalog
    // arrived.
    EXPECT_NE(result.meta.lastSyncedAt, result.meta.lastCheckedAt);
    EXPECT_EQ(result.meta.origin, VornAICatalogOrigin::remote);
    EXPECT_EQ(result.meta.catalogVersion, "v1");
    // Five seconds either way leaves room for a slow machine and for a stamp without fractions.
    EXPECT_NEAR(
        std::chrono::duration<double>(std::chrono::system_clock::now() - *IsoDate::parse(*result.meta.lastCheckedAt))
            .count(),
        0, 5);
    EXPECT_EQ(file("models.json"), modelsBefore);
    // What is returned and what is stored must agree, or the next start would work from a
    // different state.
    EXPECT_EQ(VornAIModelSyncMeta::fromJSON(json::parse(*file("sync-meta.json"))).value(), result.meta);
    EXPECT_NE(file("sync-meta.json")->find("\n  \"catalogVersion\""), std::string::npos);  // pretty, sorted
}

TEST_F(VornAIModelRegistryTest, ANewerCatalogReplacesTheCacheAsReceived) {
    writeCache(catalogText("v1"), checkedMeta(secondsAgo(4000)));
    const std::string newer = catalogText("v2", 2);
    Response answer{200, newer};
    // The quotes are part of the entity tag and have to be stored and sent back with it.
    answer.headers = {{"ETag", "\"v2\""}};
    server.answer(answer);
    auto reg = registry();
    const auto result = reg.syncIfNeeded(false);
    EXPECT_TRUE(result.updated);
    EXPECT_EQ(result.document.catalogVersion, "v2");
    EXPECT_EQ(result.document.models.size(), 2u);
    EXPECT_EQ(result.meta.etag, "\"v2\"");
    EXPECT_EQ(result.meta.origin, VornAICatalogOrigin::remote);
    // A new catalog counts as both a check and a sync, so both times are the same here, unlike
    // after a 304.
    EXPECT_EQ(result.meta.lastSyncedAt, result.meta.lastCheckedAt);
    EXPECT_EQ(file("models.json"), newer);  // byte for byte, unknown members included
    // Readable and writable by the owner alone, for the catalog as well as the record.
    EXPECT_EQ(fileModeOf(folder.path() / "AI" / "models.json"), 0600u);
    EXPECT_EQ(fileModeOf(folder.path() / "AI" / "sync-meta.json"), 0600u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "AI"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"models.json", "sync-meta.json"}));  // no temporary file left
    EXPECT_EQ(reg.loadCurrent().document.catalogVersion, "v2");

    // A forced fetch sends no entity tag; an answer without one keeps the stored tag.
    server.answer({200, catalogText("v3")});
    // The cache is only moments old, so an unforced call would have stayed off the network.
    const auto forced = reg.syncIfNeeded(true);
    EXPECT_FALSE(server.requests().at(1).hasHeader("if-none-match"));
    EXPECT_EQ(forced.meta.etag, "\"v2\"");
    EXPECT_EQ(forced.document.catalogVersion, "v3");
}

TEST_F(VornAIModelRegistryTest, FailedFetchesChangeNothingAndTheNextCallTriesAgain) {
    // The second argument stores an empty tag, which is checked after the loop.
    writeCache(catalogText("v1"), checkedMeta(secondsAgo(4000), ""));
    const auto before = std::make_pair(file("models.json"), file("sync-meta.json"));
    auto reg = registry();
    // These are a catalog without models, a server error, text that is not JSON, 5,242,880 blanks
    // (5 << 20), and a 404 whose body is a perfectly good catalog. The last one shows that the
    // status decides before the body does.
    for (auto response :
         {Response{200, catalogText("empty", 0)}, Response{500, "{}"}, Response{200, "<html>not a catalog</html>"},
          Response{200, std::string(5u << 20, ' ')}, Response{404, catalogText("v9")}}) {
        server.answer(response);
        const auto result = reg.syncIfNeeded(false);
        EXPECT_FALSE(result.updated);
        EXPECT_EQ(result.document.catalogVersion, "v1");
        // Not even the check time moves. The catalog therefore stays due, and each pass of the
        // loop sends a request without being forced, five in all.
        EXPECT_EQ(std::make_pair(file("models.json"), file("sync-meta.json")), before);
    }
    EXPECT_EQ(server.requests().size(), 5u);
    EXPECT_FALSE(server.requests().at(0).hasHeader("if-none-match"));  // a stored empty tag is not sent

    // The address does not answer: the shipped catalog stays, nothing is written.
    TemporaryDirectory empty{"vorn-catalog-empty"};
    VornAIModelRegistry offline(empty.path() / "AI",
                                "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()) + "/m.json");
    // With neither a cache nor an answer, the result falls back to the shipped catalog, and the
    // folder is not even created.
    const auto result = offline.syncIfNeeded(true);
    EXPECT_FALSE(result.updated);
    EXPECT_EQ(result.document, VornAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(result.meta.origin, VornAICatalogOrigin::bundled);
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "AI"));
    // An address that cannot be parsed ends like a failed fetch, with a normal result.
    EXPECT_FALSE(VornAIModelRegistry(empty.path() / "AI", "not a url").syncIfNeeded(true).updated);
}

TEST_F(VornAIModelRegistryTest, ACatalogAddressThatHangsIsGivenUpAfterItsTime) {
    // The third member keeps the answer from being completed, so only the registry's own time
    // limit can end the call.
    server.answer({200, "", true});
    const auto started = std::chrono::steady_clock::now();
    const auto result = registry().syncIfNeeded(true);
    EXPECT_FALSE(result.updated);
    EXPECT_EQ(result.meta.origin, VornAICatalogOrigin::bundled);
    // The bound sits loosely above that limit, and the steady clock keeps a change of the system
    // time from upsetting the measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

TEST_F(VornAIModelRegistryTest, LocalServersListTheirModelsMatchedAgainstTheCatalog) {
    json known = catalogModel("ollama/llama3.2", "ollama");
    known["displayName"] = "Llama 3.2 3B";
    json lm = catalogModel("lmstudio/qwen", "lmstudio");
    // LM Studio lists this model under a name that differs from the catalog id, and the alias is
    // what equals that name.
    lm["aliases"] = {"qwen2.5-7b-instruct"};
    lm["displayName"] = "Qwen 2.5 7B";
    // Discovery matches against the catalog on disk, so this cache has to be written before the
    // call.
    writeCache(catalogDocument("v1", {known, lm}).dump());

    RecordingHttpServer ollama([](const RecordingHttpServer::Request& request) {
        // Any other path gets a 404, so the test also proves which path is asked for.
        if (request.target != "/api/tags") return Response{404, "{}"};
        // Entries with an empty name or none are skipped and the other two remain. The fractional
        // size 4096.7 is cut to 4096, and a missing size stays unset.
        return Response{200, R"({"models":[{"name":"llama3.2","size":4096.7},{"name":"","size":1},{"size":2},)"
                             R"({"name":"mistral:7b"}]})"};
    });
    RecordingHttpServer lmStudio([](const RecordingHttpServer::Request& request) {
        if (request.target != "/v1/models") return Response{404, "{}"};
        return Response{200, R"({"object":"list","data":[{"id":"qwen2.5-7b-instruct"},{"id":"phi-4"}]})"};
    });
    const auto base = [](const RecordingHttpServer& s) { return "http://127.0.0.1:" + std::to_string(s.port()); };
    // Trailing slashes must be stripped. Joined as it stands, "/v1//" would lead to a path other
    // than /v1/models and so to a 404.
    const auto found = registry().discoverLocalModels(base(ollama) + "/", base(lmStudio) + "/v1//");
    // Two usable models from each server, those of Ollama first.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].id, "ollama/llama3.2");
    EXPECT_EQ(found[0].displayName, "Llama 3.2 3B");
    EXPECT_EQ(found[0].sizeBytes, 4096);
    EXPECT_EQ(found[0].catalogMatch->id, "ollama/llama3.2");
    EXPECT_EQ(found[1].id, "ollama/mistral:7b");
    // Without a match in the catalog, the shown name is the listed one with the server's name in
    // brackets.
    EXPECT_EQ(found[1].displayName, "mistral:7b (Ollama)");
    EXPECT_EQ(found[1].sizeBytes, std::nullopt);
    EXPECT_EQ(found[1].catalogMatch, std::nullopt);
    // The id is built from the provider and the listed name, even though the matched catalog entry
    // is called lmstudio/qwen.
    EXPECT_EQ(found[2].id, "lmstudio/qwen2.5-7b-instruct");
    EXPECT_EQ(found[2].providerId, "lmstudio");
    EXPECT_EQ(found[2].apiModelId, "qwen2.5-7b-instruct");
    EXPECT_EQ(found[2].displayName, "Qwen 2.5 7B");
    EXPECT_EQ(found[3].displayName, "phi-4 (LM Studio)");
    EXPECT_EQ(found[3].sizeBytes, std::nullopt);
}

TEST_F(VornAIModelRegistryTest, AServerThatFailsContributesNothing) {
    RecordingHttpServer odd([](const RecordingHttpServer::Request& request) {
        // One entry that is not an object spoils the whole list, so the valid "a" is not reported
        // either.
        if (request.target == "/api/tags") return Response{200, R"({"models":[{"name":"a"},"b"]})"};
        return Response{200, "", true};  // LM Studio hangs
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(odd.port());
    // One fake plays both servers and tells them apart by path, so a bad list and a hanging answer
    // are met in the same call.
    EXPECT_TRUE(registry().discoverLocalModels(base, base + "/v1").empty());
    const std::string down = "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort());
    EXPECT_TRUE(registry().discoverLocalModels(down, down).empty());
}

}  // namespace
}  // namespace vorn::test
