#include "kit/System/VornLazyLibraries.hpp"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>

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

[[noreturn]] void fail(const char* what, const char* name, const char* soname) {
    const char* reason = dlerror();
    std::fprintf(stderr, "VornKavo: cannot %s %s%s%s: %s\n", what, name, soname ? " in " : "", soname ? soname : "",
                 reason ? reason : "unknown error");
    std::abort();
}

void* load(VornLazyLibraryDescriptor& library) {
    if (!library.handle) {
        void* handle = dlopen(library.soname, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) fail("load the library", library.soname, nullptr);
        library.handle = handle;
    }
    return library.handle;
}

}  // namespace

// Called by a library's resolver on the first call through `slot`: the function's address, which
// the slot keeps for every later call.
extern "C" void* vorn_lazy_bind(VornLazyLibraryDescriptor* library, void** slot) noexcept {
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

void VornLazyLibraries::loadAll() {
    std::lock_guard guard(bindingLock());
    for (auto* library : descriptors()) load(*library);
}

}  // namespace vorn
