#pragma once

#include <set>

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn::test {

// A pool that keeps a set of resident services and does nothing else: no page ever answers a
// script or a screenshot. Fakes override what they record. Tests and benchmarks send the page
// events through `reports`, as a real pool reports them, and find services through `loans`.
class InertWebViewPool : public KavoWebViewPoolInterface {
public:
    std::set<VornUUID> resident;
    KavoWebViewPoolLoans loans;
    KavoWebViewPoolReports reports;

    void lend(KavoWebViewPoolLoans l) override { loans = l; }
    void reportTo(KavoWebViewPoolReports r) override { reports = r; }
    bool hasWebView(const VornUUID& id) const override { return resident.contains(id); }
    std::vector<VornUUID> residentServiceIDs() const override { return {resident.begin(), resident.end()}; }
    void ensureWebView(const KavoServiceInstance& s) override { resident.insert(s.id); }
    void hibernate(const VornUUID& id) override { resident.erase(id); }
    void clearSession(const KavoServiceInstance&, std::function<void()> done) override { done(); }
    void reload(const VornUUID&, bool) override {}
    void goBack(const VornUUID&) override {}
    void goForward(const VornUUID&) override {}
    void loadURL(const std::string&, const VornUUID&) override {}
    void setZoom(double, const VornUUID&) override {}
    void setMuted(bool, const VornUUID&) override {}
    void applyUpdatedConfiguration(const KavoServiceInstance&) override {}
    void find(const std::string&, bool, bool, const VornUUID&, std::function<void(bool)> done) override { done(false); }
    void clearFind(const VornUUID&) override {}
    std::optional<std::string> currentURL(const VornUUID&) const override { return std::nullopt; }
    std::size_t activeDownloadCount() const override { return 0; }
    void cancelAndCleanupActiveDownloads() override {}
    void evaluateJavaScriptString(const std::string&, const VornUUID&, const std::string&, double,
                                  ScriptCompletion completion) override {
        completion(tl::unexpected(KavoWebViewPoolError::notResident()));
    }
    void captureScreenshot(const VornUUID&, double, const std::filesystem::path&, double,
                           ScreenshotCompletion completion) override {
        completion(tl::unexpected(KavoWebViewPoolError::notResident()));
    }
};

}  // namespace vorn::test
