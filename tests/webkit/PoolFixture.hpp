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

#include "app/Interfaces/KavoWebViewPoolLoans.hpp"
#include "app/Interfaces/KavoWebViewPoolReports.hpp"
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
class RecordingPoolDelegate final : public KavoServiceFinder,
                                    public KavoPageStateReports,
                                    public KavoPageNotificationReports,
                                    public KavoDownloadProgressReports,
                                    public KavoDownloadEndReports,
                                    public KavoExternalLinkReports {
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
    std::vector<std::string> externalURLs;
    OwnedPublished<bool, RecordingPoolDelegate> windowTakesRequests{true};

    // The window the pages' windows stand over takes requests, as it does unlocked.
    KavoWebViewPoolLoans loans() { return {.services = *this, .windowTakesRequests = windowTakesRequests}; }
    // One taker for every report.
    KavoWebViewPoolReports reports() {
        return {.pages = *this,
                .notifications = *this,
                .downloadProgress = *this,
                .downloadEnds = *this,
                .externalLinks = *this};
    }

    void linkLeftService(const std::string& url) override { externalURLs.push_back(url); }
    const KavoServiceInstance* find(const VornUUID& id) const override {
        auto it = services.find(id);
        return it == services.end() ? nullptr : &it->second;
    }
    void titleReported(const VornUUID& id, const std::string& title, const std::string& url) override {
        titles.push_back({title, url, id});
    }
    void receive(const std::string& title, const std::string& body, const std::optional<std::string>& tag, bool silent,
                 const VornUUID& id) override {
        notifications.push_back({title, body, tag, silent, id});
    }
    void badgeReported(const VornUUID& id, int count, bool hasFlag) override { badges.push_back({count, hasFlag, id}); }
    void audioReported(const VornUUID& id, bool playing) override { audio.push_back({playing, id}); }
    void errorReported(const VornUUID& id, std::optional<KavoLoadFailure> failure) override {
        errors.push_back({failure, id});
    }
    void showDownloads(std::vector<KavoDownloadProgress> inFlight) override {
        downloadReports.push_back(std::move(inFlight));
    }
    void downloadCompleted(const std::filesystem::path& file, const std::string& fileName) override {
        downloads.push_back({file, fileName});
    }
    void downloadFailed(const std::string& fileName, const KavoDownloadFailure& failure) override {
        failedDownloads.push_back({fileName, failure});
    }
    void downloadsFolderNotCreated(const std::filesystem::path& folder) override { uncreatedFolders.push_back(folder); }
    void navigationReported(const VornUUID& id, const KavoNavigationState& state) override {
        navigations.push_back({state, id});
    }
    void pageShown(const VornUUID& id) override { shownPages.push_back(id); }
    // As the privacy lock turns it.
    void setWindowTakesRequests(bool takes) { windowTakesRequests.set(takes); }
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
    // Puts the service's page alone in `window`, taken from the pool's place for the pages off the stage.
    void placeIn(GtkWindow* window, const VornUUID& serviceID);

    std::filesystem::path root;
    KavoWebViewPool::Folders folders;
    FixtureServer server;
    GLibScheduler scheduler;
    SystemClock clock;
    VornAppLogger logger;
    RecordingPoolDelegate delegate;
    std::unique_ptr<KavoWebViewPool> pool;
};

}  // namespace vorn::test
