#include "kit/System/VornLazyLibraries.hpp"

#include <dlfcn.h>

#include <tl/expected.hpp>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "kit/System/VornLibraryLocator.hpp"
#include "kit/System/VornUnusableLibraryTelling.hpp"

namespace {

// Written by cmake/lazy/lazy-trampolines.py, one per library, in this order.
struct VornLazyLibraryDescriptor {
    const char* soname;
    void** slots;
    const char* names;
    const std::uint32_t* nameOffsets;
    std::uint64_t count;
    // The numbers of the slots whose trampolines the program links, those of the functions it calls.
    const std::uint32_t* called;
    const std::uint32_t* calledEnd;
    void* handle;
};

// Each library's object puts its descriptor's address in this section; the linker names its ends.
// With no lazily bound library linked in, both are null. The linker's names, not ours.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" VornLazyLibraryDescriptor* const __start_vorn_lazy_libraries[] __attribute__((weak, visibility("hidden")));
extern "C" VornLazyLibraryDescriptor* const __stop_vorn_lazy_libraries[] __attribute__((weak, visibility("hidden")));
// NOLINTEND(readability-identifier-naming)

std::span<VornLazyLibraryDescriptor* const> descriptors() {
    if (!__start_vorn_lazy_libraries) return {};
    return {__start_vorn_lazy_libraries, __stop_vorn_lazy_libraries};
}

// One lock for loading and binding: a first call from two threads at once loads once. Recursive,
// since a library's constructors may call into another lazily bound one on the same thread.
std::recursive_mutex& bindingLock() {
    static std::recursive_mutex lock;
    return lock;
}

// While a thread holds loading, a library's first load on any other thread waits until it lets go.
struct LoadingHold {
    std::mutex mutex;
    std::condition_variable released;
    std::optional<std::thread::id> holder;
    // The holder's work that waits for the libraries (whenLoadable).
    std::vector<std::function<void()>> waiting;
};

LoadingHold& loadingHold() {
    static LoadingHold hold;
    return hold;
}

bool holdsLoading() {
    auto& hold = loadingHold();
    const std::lock_guard lock(hold.mutex);
    return hold.holder == std::this_thread::get_id();
}

void waitUntilLoadingIsFree() {
    auto& hold = loadingHold();
    std::unique_lock lock(hold.mutex);
    hold.released.wait(lock, [&] { return !hold.holder || *hold.holder == std::this_thread::get_id(); });
}

// The loader's reason for what just failed, also written to standard error.
std::string reported(const char* what, const char* name, const char* soname) {
    const char* error = dlerror();
    std::string reason = error ? error : "unknown error";
    std::fprintf(stderr, "VornKavo: cannot %s %s%s%s: %s\n", what, name, soname ? " in " : "", soname ? soname : "",
                 reason.c_str());
    return reason;
}

using vorn::VornLazyLibraries;
using Unusable = VornLazyLibraries::Unusable;

const char* functionName(const VornLazyLibraryDescriptor& library, std::uint64_t slot) {
    return library.names + library.nameOffsets[slot];
}

// Set on a thread while it loads them all, whose libraries' constructors may call into another one.
thread_local bool loadingAll = false;

#ifdef NDEBUG
constexpr bool checksWhereLibrariesLoad = false;
#else
constexpr bool checksWhereLibrariesLoad = true;
#endif

// The thread that holds loading loads the libraries only through loadAll(), outside anything it holds: a first
// call of its own may come inside a one-time set-up, where a library that cannot be used would leave the program
// waiting on itself while it tells of it. Where assertions are on, such a call stops the program, whether or not
// the library could be used, so that a test that makes it fails.
void refuseAFirstCallOnTheHoldingThread(const VornLazyLibraryDescriptor& library, void** slot) {
    if (!checksWhereLibrariesLoad || loadingAll || !holdsLoading()) return;
    std::fprintf(stderr,
                 "VornKavo: %s in %s was called first on the thread that holds loading, which loads the lazily bound "
                 "libraries only through VornLazyLibraries::loadAll()\n",
                 functionName(library, slot - library.slots), library.soname);
    std::abort();
}

tl::expected<void*, Unusable> load(VornLazyLibraryDescriptor& library, bool blameWhatItNeeds = true);

// What `library` failed to load for. The loader's reason starts with the object it failed on, which is a
// library it needs where that one is missing or no library. Where it names this library itself, a function
// that one it needs lacks may be the cause: a lazily bound library that cannot be used on its own is named.
Unusable unloadable(VornLazyLibraryDescriptor& library, std::string reason, bool blameWhatItNeeds) {
    const auto end = reason.find(": ");
    const auto object =
        end == std::string::npos ? std::string() : std::filesystem::path(reason.substr(0, end)).filename().string();
    if (!object.empty() && object != library.soname) {
        const bool found = vorn::VornLibraryLocator::ofThisProgram().find(object).has_value();
        return {object, std::move(reason), found ? Unusable::Fault::unloadable : Unusable::Fault::missing};
    }
    if (blameWhatItNeeds)
        for (auto* other : descriptors())
            if (other != &library && !other->handle)
                if (auto loaded = load(*other, false); !loaded) return std::move(loaded.error());
    return {library.soname, std::move(reason), Unusable::Fault::unloadable};
}

// The library's handle, loading it first if need be with every function of it that the program calls bound,
// as the dynamic loader binds a library a program lists, so that no later call can find one missing. Under the
// binding lock.
tl::expected<void*, Unusable> load(VornLazyLibraryDescriptor& library, bool blameWhatItNeeds) {
    if (library.handle) return library.handle;
    void* handle = dlopen(library.soname, RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        return tl::unexpected(
            unloadable(library, reported("load the library", library.soname, nullptr), blameWhatItNeeds));
    const std::span<const std::uint32_t> called(library.called, library.calledEnd);
    std::vector<void*> functions;
    functions.reserve(called.size());
    for (const auto slot : called) {
        functions.push_back(dlsym(handle, functionName(library, slot)));
        if (!functions.back())
            return tl::unexpected(Unusable{library.soname,
                                           reported("find the function", functionName(library, slot), library.soname),
                                           Unusable::Fault::incomplete});
    }
    for (std::size_t i = 0; i < called.size(); ++i)
        __atomic_store_n(&library.slots[called[i]], functions[i], __ATOMIC_RELEASE);
    __atomic_store_n(&library.handle, handle, __ATOMIC_RELEASE);
    return handle;
}

}  // namespace

// Called by a library's resolver on the first call through `slot`, which loading the library fills with
// the function's address for every later call.
extern "C" void* vorn_lazy_bind(VornLazyLibraryDescriptor* library, void** slot) noexcept {
    if (!__atomic_load_n(&library->handle, __ATOMIC_ACQUIRE)) {
        refuseAFirstCallOnTheHoldingThread(*library, slot);
        waitUntilLoadingIsFree();
    }
    const auto loaded = [&] {
        std::lock_guard guard(bindingLock());
        return load(*library);
    }();
    // Told without the binding lock, which other threads' calls, and the main thread's while it tells, need.
    if (!loaded) vorn::VornUnusableLibraryTelling::cannotGoOn(loaded.error());
    return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}

namespace vorn {

std::vector<std::string> VornLazyLibraries::sonames() {
    std::vector<std::string> names;
    for (const auto* library : descriptors()) names.emplace_back(library->soname);
    return names;
}

std::vector<std::string> VornLazyLibraries::unfindable() {
    std::vector<std::string> missing;
    if (descriptors().empty()) return missing;
    const auto locator = VornLibraryLocator::ofThisProgram();
    // A library the loader may find in a cache this cannot read is left to its first use.
    if (!locator.readsCache()) return missing;
    for (const auto* library : descriptors())
        if (!locator.find(library->soname)) missing.emplace_back(library->soname);
    return missing;
}

void VornLazyLibraries::loadAll() {
    loadingAll = true;
    for (auto* library : descriptors()) {
        const auto loaded = [&] {
            std::lock_guard guard(bindingLock());
            return load(*library);
        }();
        if (!loaded) vorn::VornUnusableLibraryTelling::cannotGoOn(loaded.error());
    }
    loadingAll = false;
    std::vector<std::function<void()>> waiting;
    {
        const std::lock_guard lock(loadingHold().mutex);
        waiting.swap(loadingHold().waiting);
    }
    letOtherThreadsLoad();
    for (auto& work : waiting) work();
}

void VornLazyLibraries::whenLoadable(std::function<void()> work) {
    {
        auto& hold = loadingHold();
        const std::lock_guard lock(hold.mutex);
        if (hold.holder == std::this_thread::get_id()) {
            hold.waiting.push_back(std::move(work));
            return;
        }
    }
    work();
}

void VornLazyLibraries::holdLoadingForThisThread() {
    const std::lock_guard lock(loadingHold().mutex);
    loadingHold().holder = std::this_thread::get_id();
}

void VornLazyLibraries::letOtherThreadsLoad() {
    // Dropped outside the lock: what a piece of work holds may be anything.
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard lock(loadingHold().mutex);
        loadingHold().holder.reset();
        dropped.swap(loadingHold().waiting);
    }
    loadingHold().released.notify_all();
}

}  // namespace vorn
