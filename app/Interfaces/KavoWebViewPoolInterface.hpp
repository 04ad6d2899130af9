#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "app/Interfaces/KavoScreenshotCapture.hpp"
#include "app/Interfaces/KavoWebViewPoolError.hpp"
#include "app/Interfaces/KavoWebViewPoolLoans.hpp"
#include "app/Interfaces/KavoWebViewPoolReports.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

struct KavoServiceInstance;

// The pool of hosted pages as the workspace and the agent driver see it: at most one web view
// per service, each with the website data of its session id. Main thread only. An operation on a
// service without a resident web view does nothing unless it says otherwise. Every completion is
// called exactly once, on the main loop, never before the call returns.
class KavoWebViewPoolInterface {
public:
    using ScriptCompletion = std::function<void(tl::expected<std::string, KavoWebViewPoolError>)>;
    using ScreenshotCompletion = std::function<void(tl::expected<KavoScreenshotCapture, KavoWebViewPoolError>)>;

    virtual ~KavoWebViewPoolInterface() = default;

    // What the pool is lent, and whom it reports to. The owner of the parts lends and sets them again, empty,
    // before they go (or outlives the pool).
    virtual void lend(KavoWebViewPoolLoans loans) = 0;
    virtual void reportTo(KavoWebViewPoolReports reports) = 0;

    // Residency: a service is resident exactly while it has a web view here.
    virtual bool hasWebView(const VornUUID& serviceID) const = 0;
    virtual std::vector<VornUUID> residentServiceIDs() const = 0;
    // Creates and starts loading the service's web view unless it is resident already.
    virtual void ensureWebView(const KavoServiceInstance& service) = 0;
    // Tears the web view down so its web process can go; nothing when not resident.
    virtual void hibernate(const VornUUID& serviceID) = 0;
    // Hibernates the service, then deletes its session's website data once nothing uses it any
    // more. Never fails; `completion` runs when the data is gone (or the removal was logged).
    virtual void clearSession(const KavoServiceInstance& service, std::function<void()> completion) = 0;

    // Page commands.
    virtual void reload(const VornUUID& serviceID, bool hard) = 0;
    virtual void goBack(const VornUUID& serviceID) = 0;
    virtual void goForward(const VornUUID& serviceID) = 0;
    // Loads an address in a resident web view (a changed service address).
    virtual void loadURL(const std::string& url, const VornUUID& serviceID) = 0;
    // Clamped to 0.5...2.0.
    virtual void setZoom(double zoom, const VornUUID& serviceID) = 0;
    // Muting also reports audio stopped.
    virtual void setMuted(bool muted, const VornUUID& serviceID) = 0;
    // Re-applies zoom, mute, custom style sheet and user agent (reloading only when the agent changed).
    virtual void applyUpdatedConfiguration(const KavoServiceInstance& service) = 0;
    // Wraps around the page; `completion` gets whether a match was found (false when not resident).
    virtual void find(const std::string& query, bool caseSensitive, bool backwards, const VornUUID& serviceID,
                      std::function<void(bool found)> completion) = 0;
    virtual void clearFind(const VornUUID& serviceID) = 0;
    virtual std::optional<std::string> currentURL(const VornUUID& serviceID) const = 0;

    // Downloads: the count the application asks before quitting, and the clean-up at quit.
    virtual std::size_t activeDownloadCount() const = 0;
    virtual void cancelAndCleanupActiveDownloads() = 0;

    // Runs a script in the resident page, in the named isolated script world (empty: the page's
    // own); 404 when not resident, 504 after the time-out.
    virtual void evaluateJavaScriptString(const std::string& script, const VornUUID& serviceID,
                                          const std::string& scriptWorld, double timeoutSeconds,
                                          ScriptCompletion completion) = 0;
    // Writes a PNG (0600) into `capturesDirectory`, keeping its 20 newest captures; 404 when not
    // resident, 409 without a rendered frame, 504 after the time-out.
    virtual void captureScreenshot(const VornUUID& serviceID, double maxWidth,
                                   const std::filesystem::path& capturesDirectory, double timeoutSeconds,
                                   ScreenshotCompletion completion) = 0;
};

}  // namespace vorn
