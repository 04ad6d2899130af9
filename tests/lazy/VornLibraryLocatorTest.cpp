#include "kit/System/VornLibraryLocator.hpp"

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/System/VornLazyLibraries.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/TestPaths.hpp"

namespace vorn {
namespace {

using test::TemporaryDirectory;
namespace fs = std::filesystem;

// The fixture library the suite binds lazily, found through the suite's run path.
const fs::path fixtureLibrary = test::builtLibrary("lazy-fixture") / "libvornlazyfixture.so";

// A copy of the fixture library named `name` in `folder`, built for another machine when `foreign`.
fs::path copyOfFixture(const fs::path& folder, const std::string& name, bool foreign = false) {
    const auto path = folder / name;
    fs::copy_file(fixtureLibrary, path);
    if (foreign) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offsetof(Elf64_Ehdr, e_machine));
        const Elf64_Half otherMachine = EM_RISCV;
        file.write(reinterpret_cast<const char*>(&otherMachine), sizeof otherMachine);
    }
    return path;
}

// How many objects the loader has mapped into this process so far, those it has since unmapped too: a look-up
// that opened a library and closed it again leaves it unloaded, but counted.
unsigned long long objectsEverLoaded() {
    unsigned long long adds = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* count) {
            *static_cast<unsigned long long*>(count) = info->dlpi_adds;
            return 1;
        },
        &adds);
    return adds;
}

VornLibraryLocator::Machine thisMachine() { return *VornLibraryLocator::machineOf("/proc/self/exe"); }

// Found without being loaded: loading the libraries to learn that one is missing is what the locator saves.
TEST(VornLibraryLocator, FindsWhatTheLoaderWouldLoadForThisProgramAndNothingElseWithoutLoadingIt) {
    const auto loadedBefore = objectsEverLoaded();
    const auto locator = VornLibraryLocator::ofThisProgram();
    // Through the program's run path, the loader's cache and system folders, and a path as it is.
    EXPECT_EQ(locator.find("libvornlazyfixture.so"), test::builtLibrary("lazy-fixture") / "libvornlazyfixture.so");
    EXPECT_TRUE(locator.find("libc.so.6"));
    EXPECT_EQ(locator.find(fixtureLibrary.string()), fixtureLibrary);
    // Built beside the fixture, where the loader does not look.
    EXPECT_FALSE(locator.find("libvornlazymissing.so"));
    EXPECT_FALSE(locator.find("libvornnowhere.so.1"));
    EXPECT_FALSE(locator.find(""));
    // Every library the suite binds lazily is found, so none is reported.
    EXPECT_TRUE(VornLazyLibraries::unfindable().empty());
    EXPECT_EQ(objectsEverLoaded(), loadedBefore) << "a library was loaded to be found";
}

// The loader passes over a file built for another machine, but stops at a file that is no library and fails to
// load it: that one is found, to be told of as a library that cannot be loaded rather than as a missing one.
TEST(VornLibraryLocator, AFileBuiltForAnotherMachineIsPassedOverAndOneThatIsNoLibraryIsWhereTheSearchStops) {
    const TemporaryDirectory foreign, plain, empty, right;
    copyOfFixture(foreign.path(), "libvornpicked.so.2", true);
    std::ofstream(plain / "libvornpicked.so.2") << "not a library";
    std::ofstream(empty / "libvornpicked.so.2");
    copyOfFixture(right.path(), "libvornpicked.so.2");
    const auto found = [&](std::vector<std::filesystem::path> folders) {
        return VornLibraryLocator({std::move(folders), {}, thisMachine()}).find("libvornpicked.so.2");
    };
    EXPECT_EQ(found({foreign.path(), right.path()}), right / "libvornpicked.so.2");
    EXPECT_EQ(found({foreign.path(), plain.path(), right.path()}), plain / "libvornpicked.so.2");
    EXPECT_EQ(found({foreign.path(), empty.path(), right.path()}), empty / "libvornpicked.so.2");
    EXPECT_FALSE(found({foreign.path()}));
}

// ldconfig writes the loader's cache of a folder that is in no search path.
TEST(VornLibraryLocator, TheLoadersCacheNamesLibrariesOutsideTheSearchedFolders) {
    const TemporaryDirectory folder;
    const auto libraries = folder / "libraries";
    fs::create_directory(libraries);
    copyOfFixture(libraries, "libvornlazyfixture.so");
    std::ofstream(folder / "ld.so.conf") << libraries.string() << "\n";
    const std::string command = "/sbin/ldconfig -X -C " + (folder / "ld.so.cache").string() + " -f " +
                                (folder / "ld.so.conf").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const auto loadedBefore = objectsEverLoaded();
    const VornLibraryLocator cached({{}, folder / "ld.so.cache", thisMachine()});
    EXPECT_TRUE(cached.readsCache());
    EXPECT_EQ(cached.find("libvornlazyfixture.so"), libraries / "libvornlazyfixture.so");
    EXPECT_FALSE(cached.find("libvornnowhere.so.1"));
    EXPECT_EQ(objectsEverLoaded(), loadedBefore) << "a library was loaded to be found";
    // Without a cache, or with a file that is none, only the folders count; a file that is none may be a
    // cache of another format, where a library not found could be.
    for (const auto& [cache, reads] : {std::pair(folder / "absent", true), std::pair(folder / "ld.so.conf", false)}) {
        const VornLibraryLocator uncached({{}, cache, thisMachine()});
        EXPECT_FALSE(uncached.find("libvornlazyfixture.so")) << cache;
        EXPECT_EQ(uncached.readsCache(), reads) << cache;
    }
}

}  // namespace
}  // namespace vorn
