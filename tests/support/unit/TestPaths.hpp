#pragma once

#include <filesystem>

namespace vorn::test {

// Where this build's tree and its programs are. Only TestPaths.cpp is compiled with the folders written in, so the
// compiler cache serves every other test file to a checkout in another folder (a fresh clone in CI).
std::filesystem::path sourceDirectory();
std::filesystem::path binaryDirectory();

// The build's programs and libraries, by file name.
inline std::filesystem::path builtProgram(const char* name) { return binaryDirectory() / "bin" / name; }
inline std::filesystem::path builtLibrary(const char* name) { return binaryDirectory() / "lib" / name; }

// The fixture pages the web tests serve.
inline std::filesystem::path fixturePagesDirectory() { return sourceDirectory() / "tests" / "fixtures" / "pages"; }

}  // namespace vorn::test
