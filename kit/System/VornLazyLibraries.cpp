#include "kit/System/VornLazyLibraries.hpp"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "kit/System/VornLibraryLocator.hpp"

namespace {

// Written by cmake/lazy/lazy-trampolines.py, one per library, in this order.
struct VornLazyLibraryDescriptor {
    const char* soname;
    void** slots;
    const char* names;
    const std::uint32_t* nameOffsets;
    std::uint64_t count;
    void* handle;
};

// Each library's object puts its descriptor's address in this section; the linker names its ends.
// With no lazily bound library linked in, both are null.
extern "C" VornLazyLibraryDescriptor* const __start_vorn_lazy_libraries[] __attribute__((weak, visibility("hidden")));
extern "C" VornLazyLibraryDescriptor* const __stop_vorn_lazy_libraries[] __attribute__((weak, visibility("hidden")));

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
};

LoadingHold& loadingHold() {
    static LoadingHold hold;
    return hold;
}

void waitUntilLoadingIsFree() {
    auto& hold = loadingHold();
    std::unique_lock lock(hold.mutex);
    hold.released.wait(lock, [&] { return !hold.holder || *hold.holder == std::this_thread::get_id(); });
}

void report(const char* what, const char* name, const char* soname) {
    const char* reason = dlerror();
    std::fprintf(stderr, "VornKavo: cannot %s %s%s%s: %s\n", what, name, soname ? " in " : "", soname ? soname : "",
                 reason ? reason : "unknown error");
}

[[noreturn]] void fail(const char* what, const char* name, const char* soname) {
    report(what, name, soname);
    std::abort();
}

// The library's handle, loading it first if need be; null, with the loader's reason on standard error,
// where it cannot be loaded.
void* tryLoad(VornLazyLibraryDescriptor& library) {
    if (!library.handle) {
        void* handle = dlopen(library.soname, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            report("load the library", library.soname, nullptr);
            return nullptr;
        }
        __atomic_store_n(&library.handle, handle, __ATOMIC_RELEASE);
    }
    return library.handle;
}

void* load(VornLazyLibraryDescriptor& library) {
    if (void* handle = tryLoad(library)) return handle;
    std::abort();
}

}  // namespace

// Called by a library's resolver on the first call through `slot`: the function's address, which
// the slot keeps for every later call.
extern "C" void* vorn_lazy_bind(VornLazyLibraryDescriptor* library, void** slot) noexcept {
    if (!__atomic_load_n(&library->handle, __ATOMIC_ACQUIRE)) waitUntilLoadingIsFree();
    std::lock_guard guard(bindingLock());
    if (void* bound = __atomic_load_n(slot, __ATOMIC_ACQUIRE)) return bound;
    void* handle = load(*library);
    const char* name = library->names + library->nameOffsets[slot - library->slots];
    void* function = dlsym(handle, name);
    if (!function) fail("find the function", name, library->soname);
    __atomic_store_n(slot, function, __ATOMIC_RELEASE);
    return function;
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

std::vector<std::string> VornLazyLibraries::loadAll() {
    std::vector<std::string> failed;
    {
        std::lock_guard guard(bindingLock());
        for (auto* library : descriptors())
            if (!tryLoad(*library)) failed.emplace_back(library->soname);
    }
    letOtherThreadsLoad();
    return failed;
}

void VornLazyLibraries::holdLoadingForThisThread() {
    const std::lock_guard lock(loadingHold().mutex);
    loadingHold().holder = std::this_thread::get_id();
}

void VornLazyLibraries::letOtherThreadsLoad() {
    {
        const std::lock_guard lock(loadingHold().mutex);
        loadingHold().holder.reset();
    }
    loadingHold().released.notify_all();
}

}  // namespace vorn
