#pragma once

// A credits account that is signed out and reaches no gateway, for the views that only show it.

#include <filesystem>
#include <memory>
#include <string>

#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "support/unit/RecordingHttpServer.hpp"

namespace vorn::test {

inline std::shared_ptr<VornCreditsAccountStore> signedOutCreditsAccount() {
    static SystemClock clock;
    static GLibScheduler scheduler;
    // Nothing is written while signed out, so the folder never needs to exist.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorn-signed-out-credits";
    return VornCreditsAccountStore::create(
        std::make_shared<VornCreditsAccountManager>(VornCreditsAccountManager::Options{
            folder, std::nullopt, "http://127.0.0.1:" + std::to_string(RecordingHttpServer::unusedPort()), nullptr,
            [](const std::string&) {}}),
        scheduler, clock, [](const std::string&) {});
}

}  // namespace vorn::test
