#include <gtest/gtest.h>

// From a library built beside the tests where the loader does not look (tests/fixtures/lazy).
extern "C" int lazy_missing_answer();

namespace vorn {
namespace {

TEST(VornLazyLibraries, ALibraryThatCannotBeLoadedEndsTheProgramNamingIt) {
    EXPECT_DEATH(lazy_missing_answer(), "cannot load the library libvornlazymissing.so");
}

}  // namespace
}  // namespace vorn
