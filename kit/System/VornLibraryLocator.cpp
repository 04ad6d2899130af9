#include "kit/System/VornLibraryLocator.hpp"

#include <dlfcn.h>
#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace vorn {
namespace {

// glibc's cache format since 2.32, alone or after the old one (ldconfig's -c compat).
constexpr std::string_view newCacheMagic = "glibc-ld.so.cache1.1";
constexpr std::string_view oldCacheMagic = "ld.so-1.7.0";
constexpr std::size_t newHeaderSize = 48;
constexpr std::size_t newEntrySize = 24;
constexpr std::size_t oldHeaderSize = 16;
constexpr std::size_t oldEntrySize = 12;

std::uint32_t word(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Where the new format's header starts in the cache file, if it has one.
std::optional<std::size_t> newCacheStart(const std::string& cache) {
    if (cache.starts_with(newCacheMagic)) return 0;
    if (!cache.starts_with(oldCacheMagic) || cache.size() < oldHeaderSize) return std::nullopt;
    const std::size_t afterOld = oldHeaderSize + std::size_t{word(cache, oldHeaderSize - 4)} * oldEntrySize;
    const std::size_t start = (afterOld + 7) & ~std::size_t{7};
    if (start >= cache.size() || std::string_view(cache).substr(start).substr(0, newCacheMagic.size()) != newCacheMagic)
        return std::nullopt;
    return start;
}

// The folders the loader searches for a library this program opens, in its order, without the cache.
std::vector<std::filesystem::path> searchedDirectories() {
    std::vector<std::filesystem::path> directories;
    void* program = dlopen(nullptr, RTLD_LAZY);
    if (!program) return directories;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
        const std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
            static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
        if (info && dlinfo(program, RTLD_DI_SERINFOSIZE, info.get()) == 0 &&
            dlinfo(program, RTLD_DI_SERINFO, info.get()) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i) directories.emplace_back(info->dls_serpath[i].dls_name);
        }
    }
    dlclose(program);
    return directories;
}

}  // namespace

VornLibraryLocator::VornLibraryLocator(Places places) : places_(std::move(places)) {
    std::ifstream in(places_.cache, std::ios::binary);
    cache_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    cacheStart_ = newCacheStart(cache_);
    if (cacheStart_ && cache_.size() < *cacheStart_ + newHeaderSize) cacheStart_.reset();
    readsCache_ = cache_.empty() || cacheStart_.has_value();
}

VornLibraryLocator VornLibraryLocator::ofThisProgram() {
    return VornLibraryLocator(
        Places{searchedDirectories(), "/etc/ld.so.cache", machineOf("/proc/self/exe").value_or(Machine{})});
}

std::optional<VornLibraryLocator::Machine> VornLibraryLocator::machineOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    // The class and machine sit at the same offsets in both classes' headers.
    static_assert(offsetof(Elf64_Ehdr, e_machine) == offsetof(Elf32_Ehdr, e_machine));
    if (!in.read(reinterpret_cast<char*>(&header), offsetof(Elf64_Ehdr, e_machine) + sizeof header.e_machine))
        return std::nullopt;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    return Machine{header.e_ident[EI_CLASS], header.e_machine};
}

std::optional<std::filesystem::path> VornLibraryLocator::find(std::string_view soname) const {
    if (soname.empty()) return std::nullopt;
    if (soname.find('/') != std::string_view::npos) {
        const std::filesystem::path path(soname);
        return loadable(path) ? std::optional(path) : std::nullopt;
    }
    for (const auto& directory : places_.directories) {
        auto path = directory / soname;
        if (loadable(path)) return path;
    }
    return findInCache(soname);
}

// The loader passes over a file it cannot open or one built for another machine, and stops at any other:
// a file that is no library ends its search with an error, so it is found here, to be told of as one that
// cannot be loaded rather than as missing.
bool VornLibraryLocator::loadable(const std::filesystem::path& file) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file, std::ios::binary).is_open())
        return false;
    const auto machine = machineOf(file);
    return !machine || *machine == places_.machine;
}

std::optional<std::filesystem::path> VornLibraryLocator::findInCache(std::string_view soname) const {
    if (!cacheStart_) return std::nullopt;
    const std::size_t start = *cacheStart_;
    const std::string_view data = std::string_view(cache_).substr(start);
    const std::size_t count = word(cache_, start + newCacheMagic.size());
    // Strings are offsets from the new header, each ended by a NUL.
    const auto text = [&](std::uint32_t offset) -> std::optional<std::string_view> {
        if (offset >= data.size()) return std::nullopt;
        const auto end = data.find('\0', offset);
        if (end == std::string_view::npos) return std::nullopt;
        return data.substr(offset, end - offset);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = newHeaderSize + i * newEntrySize;
        if (entry + newEntrySize > data.size()) break;
        const auto key = text(word(cache_, start + entry + 4));
        if (!key || *key != soname) continue;
        const auto value = text(word(cache_, start + entry + 8));
        if (value && loadable(std::filesystem::path(*value))) return std::filesystem::path(*value);
    }
    return std::nullopt;
}

}  // namespace vorn
