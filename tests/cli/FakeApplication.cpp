/*
 * Writes the port, and for a served store the token, into a store folder, so that the program run
 * on it finds the fake server or a port nobody listens on.
 */
#include "cli/FakeApplication.hpp"

#include <stdexcept>

#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn::test {
namespace {

void setPort(const std::filesystem::path& storeDir, int port) {
    KavoPersistenceStore store(storeDir);
    // Loads first, so the store's other settings are kept.
    auto settings = store.loadSettings();
    settings.aiAgentControlAPIPort = port;
    store.saveSettings(settings);
    // Flushed before returning, because the program reads the store from another process.
    if (!store.flush()) throw std::runtime_error("cannot write the fixture settings");
}

}  // namespace

void FakeApplication::serve(const std::filesystem::path& storeDir, const std::string& token) const {
    setPort(storeDir, server_.port());
    if (!writeFileAtomically(storeDir / "token", token + "\n")) throw std::runtime_error("cannot write the token");
}

void FakeApplication::close(const std::filesystem::path& storeDir) {
    setPort(storeDir, RecordingHttpServer::unusedPort());
}

}  // namespace vorn::test
