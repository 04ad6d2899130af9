#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Interfaces/KavoWebViewPoolDelegate.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/webkit/FixtureServer.hpp"

namespace vorn::test {

// Page loads are slow while many engines build and test on the same machine.
inline constexpr std::chrono::seconds poolPatience{90};

// Runs the main loop until `done` holds, within the pool tests' patience.
inline bool eventually(const std::function<bool()>& done) { return iterateMainContextUntil(done, poolPatience); }

// Records every report of the pool; it answers the pool's service lookups from `services`.
class RecordingPoolDelegate final : public KavoWebViewPoolDelegate {
public:
    struct Title {
        std::string title, url;
        VornUUID serviceID;
    };
    struct Notification {
        std::string title, body;
        std::optional<std::string> tag;
        bool silent;
        VornUUID serviceID;
    };
    struct Badge {
        int count;
        bool hasFlag;
        VornUUID serviceID;
    };
    struct Audio {
        bool playing;
        VornUUID serviceID;
    };
    struct Error {
        std::optional<KavoLoadFailure> failure;
        VornUUID serviceID;
    };
    struct Download {
        std::filesystem::path file;
        std::string fileName;
    };
    struct FailedDownload {
        std::string fileName;
        KavoDownloadFailure failure;
    };
    struct Navigation {
        KavoNavigationState state;
        VornUUID serviceID;
    };

    std::map<VornUUID, KavoServiceInstance> services;
    std::vector<Title> titles;
    std::vector<Notification> notifications;
    std::vector<Badge> badges;
    std::vector<Audio> audio;
    std::vector<Error> errors;
    std::vector<Download> downloads;
    std::vector<FailedDownload> failedDownloads;
    std::vector<std::vector<KavoDownloadProgress>> downloadReports;
    std::vector<std::filesystem::path> uncreatedFolders;
    std::vector<Navigation> navigations;
    std::vector<VornUUID> shownPages;

    std::optional<KavoServiceInstance> webPoolServiceForID(KavoWebViewPoolInterface&, const VornUUID& id) override {
        auto it = services.find(id);
        return it == services.end() ? std::nullopt : std::optional(it->second);
    }
    void webPoolDidUpdateTitle(KavoWebViewPoolInterface&, const std::string& title, const std::string& url,
                               const VornUUID& id) override {
        titles.push_back({title, url, id});
    }
    void webPoolDidReceiveWebNotification(KavoWebViewPoolInterface&, const std::string& title, const std::string& body,
                                          const std::optional<std::string>& tag, bool silent,
                                          const VornUUID& id) override {
        notifications.push_back({title, body, tag, silent, id});
    }
    void webPoolDidReceiveAppBadge(KavoWebViewPoolInterface&, int count, bool hasFlag, const VornUUID& id) override {
        badges.push_back({count, hasFlag, id});
    }
    void webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface&, bool playing, const VornUUID& id) override {
        audio.push_back({playing, id});
    }
    void webPoolDidEncounterError(KavoWebViewPoolInterface&, std::optional<KavoLoadFailure> failure,
                                  const VornUUID& id) override {
        errors.push_back({failure, id});
    }
    void webPoolDidUpdateDownloads(KavoWebViewPoolInterface&,
                                   const std::vector<KavoDownloadProgress>& inFlight) override {
        downloadReports.push_back(inFlight);
    }
    void webPoolDidCompleteDownload(KavoWebViewPoolInterface&, const std::filesystem::path& file,
                                    const std::string& fileName) override {
        downloads.push_back({file, fileName});
    }
    void webPoolDidFailDownload(KavoWebViewPoolInterface&, const std::string& fileName,
                                const KavoDownloadFailure& failure) override {
        failedDownloads.push_back({fileName, failure});
    }
    void webPoolCouldNotCreateDownloadsFolder(KavoWebViewPoolInterface&, const std::filesystem::path& folder) override {
        uncreatedFolders.push_back(folder);
    }
    void webPoolDidUpdateNavigationState(KavoWebViewPoolInterface&, const KavoNavigationState& state,
                                         const VornUUID& id) override {
        navigations.push_back({state, id});
    }
    void webPoolDidShowPage(KavoWebViewPoolInterface&, const VornUUID& id) override { shownPages.push_back(id); }
};

// A pool on private folders in a temporary directory, with a fixture server and a recording delegate.
class PoolFixture : public testing::Test {
protected:
    PoolFixture();
    ~PoolFixture() override;

    // A service on `path` of the fixture server (or a full address), with a session of its own
    // unless one is given; the delegate knows it.
    KavoServiceInstance service(const std::string& pathOrURL, std::optional<VornUUID> sessionID = std::nullopt);
    // Makes the service resident and waits until its page finished loading.
    void wake(const KavoServiceInstance& service);
    // Waits until the service reports a finished load of an address containing `fragment`.
    bool waitForLoaded(const VornUUID& serviceID, const std::string& fragment = "");
    // Runs a script in the service's page and gives its text.
    std::string evaluate(const VornUUID& serviceID, const std::string& script);
    void makePool();

    std::filesystem::path root;
    KavoWebViewPool::Folders folders;
    FixtureServer server;
    GLibScheduler scheduler;
    SystemClock clock;
    VornAppLogger logger;
    RecordingPoolDelegate delegate;
    std::vector<std::string> externalURLs;
    std::unique_ptr<KavoWebViewPool> pool;
};

}  // namespace vorn::test
