#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/unit/TemporaryDirectory.hpp"

namespace vorn::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built `vornkavo` binary with a private data home, so the default store is a
// temporary folder too; `storeDir()` is a second, explicit store for `--store-dir`.
class CliRunner {
public:
    CliRunner();

    CliResult run(const std::vector<std::string>& args, const std::string& input = "") const;
    // Another copy of the program, with the same environment.
    CliResult runBinary(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::string& input = "") const;
    // The same with `--store-dir <storeDir()>` in front.
    CliResult runOnStore(std::vector<std::string> args, const std::string& input = "") const;

    // Extra or removed (nullopt) environment variables for later runs.
    void setEnv(const std::string& name, std::optional<std::string> value) { env_[name] = std::move(value); }
    void setWorkingDirectory(std::filesystem::path dir) { cwd_ = std::move(dir); }

    const std::filesystem::path& storeDir() const { return store_; }
    std::filesystem::path defaultStoreDir() const { return dataHome_.path() / "Quillmere" / "VornKavo"; }
    static std::filesystem::path binary();

private:
    TemporaryDirectory dataHome_{"vorn-cli-data"};
    TemporaryDirectory storeRoot_{"vorn-cli-store"};
    std::filesystem::path store_;
    std::filesystem::path cwd_;
    std::map<std::string, std::optional<std::string>> env_;
};

}  // namespace vorn::test
