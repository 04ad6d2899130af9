/*
 * Loads libcurl at run time and collects the functions the program calls in a table of pointers.
 * The first call of shared() does the work, and its outcome is kept for the life of the process,
 * so a failed load is not tried again.
 */
#include "core/Services/CurlLibrary.hpp"

#include <dlfcn.h>

#include <optional>

namespace vorn {
namespace {

template <typename F>
bool bind(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(handle, name));
    return out != nullptr;
}

std::optional<CurlLibrary> open() {
    // RTLD_NOW resolves the library's functions here, so a missing one fails the open instead of a
    // later call.
    void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    CurlLibrary lib{};
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first missing name, and the table is then dropped, so callers need
    // not test single pointers.
    const bool complete =
        bind(handle, "curl_global_init", globalInit) && bind(handle, "curl_easy_init", lib.easyInit) &&
        bind(handle, "curl_easy_setopt", lib.easySetopt) && bind(handle, "curl_easy_perform", lib.easyPerform) &&
        bind(handle, "curl_easy_getinfo", lib.easyGetinfo) && bind(handle, "curl_easy_cleanup", lib.easyCleanup) &&
        bind(handle, "curl_easy_strerror", lib.easyStrerror) && bind(handle, "curl_slist_append", lib.slistAppend) &&
        bind(handle, "curl_slist_free_all", lib.slistFreeAll) && bind(handle, "curl_url", lib.url) &&
        bind(handle, "curl_url_set", lib.urlSet) && bind(handle, "curl_url_cleanup", lib.urlCleanup);
    if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    // The handle stays open for the life of the process.
    return lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::shared() {
    static const std::optional<CurlLibrary> library = open();
    return library ? &*library : nullptr;
}

}  // namespace vorn
