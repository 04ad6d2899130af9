/*
 * Supplies the default parts that KavoWebViewPoolLoans and KavoWebViewPoolReports put in their
 * fields, so calls through those fields have a target before anything is lent or set. Each
 * accessor returns a reference to a static object, directly or through dropped(), built on first
 * use and kept until the process exits. KavoStandInRef stores only the address, so these objects
 * must not become temporaries or get a shorter life.
 */
#include "app/Interfaces/KavoPoolStandIns.hpp"

namespace vorn::KavoPoolStandIns {

namespace {

// One object stands in for every report the pool sends, and drops it.
class DroppedReports final : public KavoPageStateReports,
                             public KavoPageNotificationReports,
                             public KavoDownloadProgressReports,
                             public KavoDownloadEndReports,
                             public KavoExternalLinkReports {
public:
    void titleReported(const VornUUID&, const std::string&, const std::string&) override {}
    void badgeReported(const VornUUID&, int, bool) override {}
    void audioReported(const VornUUID&, bool) override {}
    void errorReported(const VornUUID&, std::optional<KavoLoadFailure>) override {}
    void navigationReported(const VornUUID&, const KavoNavigationState&) override {}
    void pageShown(const VornUUID&) override {}
    void receive(const std::string&, const std::string&, const std::optional<std::string>&, bool,
                 const VornUUID&) override {}
    void showDownloads(std::vector<KavoDownloadProgress>) override {}
    void downloadCompleted(const std::filesystem::path&, const std::string&) override {}
    void downloadFailed(const std::string&, const KavoDownloadFailure&) override {}
    void downloadsFolderNotCreated(const std::filesystem::path&) override {}
    void linkLeftService(const std::string&) override {}
};

class NoServices final : public KavoServiceFinder {
public:
    const KavoServiceInstance* find(const VornUUID&) const override { return nullptr; }
};

// Values nobody changes.
struct Unchanging {};

// The five report accessors return this one object, each as a different base class; it holds no
// state, so sharing it mixes nothing up.
DroppedReports& dropped() {
    static DroppedReports reports;
    return reports;
}

}  // namespace

KavoPageStateReports& pages() { return dropped(); }
KavoPageNotificationReports& notifications() { return dropped(); }
KavoDownloadProgressReports& downloadProgress() { return dropped(); }
KavoDownloadEndReports& downloadEnds() { return dropped(); }
KavoExternalLinkReports& externalLinks() { return dropped(); }

const KavoServiceFinder& services() {
    static const NoServices none;
    return none;
}

const Published<VornLanguage>& language() {
    static const OwnedPublished<VornLanguage, Unchanging> english{VornLanguage::en};
    return english;
}

// Fails closed: a pool not yet lent, or given back, shows nothing over a window that may be locked.
const Published<bool>& windowTakesRequests() {
    // A default-built KavoWebViewPoolLoans refers to this value, so lending an empty one takes the
    // answer back to false.
    static const OwnedPublished<bool, Unchanging> never{false};
    return never;
}

}  // namespace vorn::KavoPoolStandIns
