// Load and save of a 1,000-service list and a 1,000-item feed through the store, beside a plain
// nlohmann parse and dump of the same bytes. Target: the store within 2x of the plain pair.
// A save here is waited for until its file is on disk (the store's flush); PlainDumpAndWrite* adds
// the same atomic write to the plain dump, so the two halves of a save's cost can be told apart.
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vorn;

namespace {

// Each service starts from an empty JSON object, so the fields not set below hold whatever
// fromJSON gives for missing keys. The value() call throws if that object is refused, which ends
// the run before anything is timed.
std::vector<KavoServiceInstance> makeServices() {
    std::vector<KavoServiceInstance> services;
    for (int i = 0; i < 1000; ++i) {
        auto s = KavoServiceInstance::fromJSON(nlohmann::json::object()).value();
        s.name = "Service " + std::to_string(i);
        s.urlString = "https://web" + std::to_string(i) + ".example.com/app/";
        s.templateID = "whatsapp";
        s.zoomLevel = 1.25;
        s.orderIndex = i;
        // Custom CSS goes to indexes 0, 3, 6 up to 999, which is 334 of the 1,000 services, so the
        // list mixes short and longer records.
        if (i % 3 == 0) s.customCSS = "body { background: #101010; }";
        services.push_back(std::move(s));
    }
    return services;
}

// Every item gets its own random service id, so ids do not repeat across items even though the
// names cycle through 20 values. Odd indexes carry a tag, so 500 items have one and 500 do not.
std::vector<KavoNotificationItem> makeFeed() {
    std::vector<KavoNotificationItem> feed;
    for (int i = 0; i < 1000; ++i) {
        KavoNotificationItem item;
        item.id = VornUUID::random();
        item.serviceID = VornUUID::random();
        item.serviceName = "Service " + std::to_string(i % 20);
        item.serviceAccentHex = 0x25D366;
        item.serviceSymbolName = "message.fill";
        item.title = "Sender " + std::to_string(i);
        item.body = "A message body of ordinary length, with a link https://example.com/x/" + std::to_string(i);
        if (i % 2) item.tag = "thread-" + std::to_string(i);
        item.timestamp = std::chrono::system_clock::now();
        feed.push_back(std::move(item));
    }
    return feed;
}

// One store directory per run, holding both files.
struct Fixture {
    // The process id in the folder name keeps two runs at the same time apart. This member must
    // stay above the store, which is initialised from it.
    fs::path dir = fs::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()));
    KavoPersistenceStore store{dir};
    std::vector<KavoServiceInstance> services = makeServices();
    std::vector<KavoNotificationItem> feed = makeFeed();
    // The text the store itself wrote, read back once, so the plain parse works on exactly the
    // same input.
    std::string servicesBytes, feedBytes;

    // The order matters: both saves are queued first, the flush waits for them, and only then are
    // the files read. Reading earlier could find no file, and value() would throw.
    Fixture() {
        store.saveServices(services);
        store.saveNotificationFeed(feed);
        (void)store.flush();
        servicesBytes = readWholeFile(store.servicesFile()).value();
        feedBytes = readWholeFile(store.feedFile()).value();
    }
    ~Fixture() { fs::remove_all(dir); }
};

// The first caller builds the fixture and later callers share it. The benchmarks call it ahead of
// their loops, so building it is not timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void StoreLoadServices(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.store.loadServices());
}
void PlainParseServices(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(f.servicesBytes));
}
// The flush belongs inside the loop; outside it, an iteration would measure little more than
// handing the list over.
void StoreSaveServices(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        f.store.saveServices(f.services);
        benchmark::DoNotOptimize(f.store.flush());
    }
}
// Parsing happens once before the loop, so only the dump is timed.
void PlainDumpServices(benchmark::State& state) {
    auto tree = nlohmann::json::parse(fixture().servicesBytes);
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump(2));
}
// Dump and write are both timed. The target lies in the fixture's folder, so it goes away with the
// store's files.
void PlainDumpAndWriteServices(benchmark::State& state) {
    auto& f = fixture();
    auto tree = nlohmann::json::parse(f.servicesBytes);
    for (auto _ : state) benchmark::DoNotOptimize(writeFileAtomically(f.dir / "plain.json", tree.dump(2)));
}
void StoreLoadFeed(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.store.loadNotificationFeed());
}
void PlainParseFeed(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(f.feedBytes));
}
void StoreSaveFeed(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        f.store.saveNotificationFeed(f.feed);
        benchmark::DoNotOptimize(f.store.flush());
    }
}
void PlainDumpFeed(benchmark::State& state) {
    auto tree = nlohmann::json::parse(fixture().feedBytes);
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump(2));
}

// This overwrites the same plain.json as the services variant, which works because neither
// benchmark reads it back.
void PlainDumpAndWriteFeed(benchmark::State& state) {
    auto& f = fixture();
    auto tree = nlohmann::json::parse(f.feedBytes);
    for (auto _ : state) benchmark::DoNotOptimize(writeFileAtomically(f.dir / "plain.json", tree.dump(2)));
}

}  // namespace

BENCHMARK(StoreLoadServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainParseServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreSaveServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDumpServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDumpAndWriteServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreLoadFeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainParseFeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreSaveFeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDumpFeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainDumpAndWriteFeed)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
