#include "app/Web/KavoDownloadTracker.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/Web/KavoDownloadFailureKind.hpp"
#include "app/Web/KavoDownloadNaming.hpp"
#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

namespace {

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The engine writes through a file of its own beside the partial file and renames it at the end.
void removePartialFiles(const std::filesystem::path& partFile) {
    if (partFile.empty()) return;
    removeQuietly(partFile);
    removeQuietly(partFile.string() + ".wkdownload");
}

// How far a download has come, in percent steps: of its size, or of what it has while the size is unknown.
std::uint64_t progressStep(const KavoActiveDownload& entry) {
    if (entry.expectedBytes > 0) return std::min(entry.receivedBytes, entry.expectedBytes) * 100 / entry.expectedBytes;
    if (entry.receivedBytes == 0) return 0;
    return 1 + static_cast<std::uint64_t>(std::log(static_cast<double>(entry.receivedBytes)) / std::log(1.01));
}

// The engine ends a download whose server closed the connection before the length it announced as though it
// were whole, when the server had said it would close it (libsoup then reads to the connection's end).
std::optional<KavoDownloadFailure> cutShort(WebKitDownload* download) {
    auto* response = webkit_download_get_response(download);
    if (!response) return std::nullopt;
    // The length announced for a body the engine unpacked is the packed one's, and the engine counts the bytes
    // it unpacked. A packed body cut short on such a connection is therefore saved as far as it could be
    // unpacked: libsoup takes the connection's end for the packed stream's end, and the engine reports neither
    // the bytes that came over the wire nor whether the stream reached its end.
    auto* headers = webkit_uri_response_get_http_headers(response);
    const char* packing = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
    if (packing && g_ascii_strcasecmp(packing, "identity") != 0) return std::nullopt;
    const std::uint64_t announced = webkit_uri_response_get_content_length(response);
    const std::uint64_t received = webkit_download_get_received_data_length(download);
    if (announced == 0 || received >= announced) return std::nullopt;
    return KavoDownloadFailure{KavoDownloadFailure::Kind::network,
                               "the server closed the connection after " + std::to_string(received) + " of the " +
                                   std::to_string(announced) + " bytes it announced"};
}

// Moves without ever replacing an existing file; errno is kept on failure.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

constexpr int maxMoveAttempts = 5;

template <auto callback>
constexpr auto downloadSignal = ExceptionBarrier::guarded<"download-signal", callback>;

}  // namespace

struct KavoDownloadTracker::Callbacks {
    static gboolean decideDestination(WebKitDownload* download, const char* suggested, gpointer self) {
        auto& tracker = *static_cast<KavoDownloadTracker*>(self);
        const auto partFile = tracker.chooseDestination(download, suggested ? suggested : "").partURL;
        webkit_download_set_destination(download, partFile.c_str());
        // Stopped before it had a name: the file is still deleted once the engine confirms.
        if (auto stopping = tracker.stopping_.find(download); stopping != tracker.stopping_.end()) {
            stopping->second = partFile;
            tracker.active_.erase(download);
        } else {
            // What came before the download had its name counts too.
            auto& entry = tracker.active_.at(download);
            entry.receivedBytes = webkit_download_get_received_data_length(download);
            entry.expectedBytes = expectedLength(download);
            tracker.reportChange();
        }
        return TRUE;
    }
    static void receivedData(WebKitDownload* download, guint64, gpointer self) {
        static_cast<KavoDownloadTracker*>(self)->progressed(
            download, webkit_download_get_received_data_length(download), expectedLength(download));
    }
    static std::uint64_t expectedLength(WebKitDownload* download) {
        auto* response = webkit_download_get_response(download);
        return response ? webkit_uri_response_get_content_length(response) : 0;
    }
    static void createdDestination(WebKitDownload* download, const char*, gpointer self) {
        static_cast<KavoDownloadTracker*>(self)->destinationCreated(download);
    }
    static void failed(WebKitDownload* download, GError* error, gpointer self) {
        static_cast<KavoDownloadTracker*>(self)->engineFailed(download, error);
    }
    static void finished(WebKitDownload* download, gpointer self) {
        static_cast<KavoDownloadTracker*>(self)->finish(download);
    }
};

KavoDownloadTracker::KavoDownloadTracker(std::function<std::filesystem::path()> downloadsFolder, Completed onCompleted,
                                         Failed onFailed, FolderUnmade onFolderUnmade, Changed onChanged)
    : downloadsFolder_(std::move(downloadsFolder)),
      onCompleted_(std::move(onCompleted)),
      onFailed_(std::move(onFailed)),
      onFolderUnmade_(std::move(onFolderUnmade)),
      onChanged_(std::move(onChanged)) {}

KavoDownloadTracker::~KavoDownloadTracker() {
    // Whoever listened may be gone already.
    stopAll();
    // Nobody waits any more: what the engine still writes is deleted now, as far as it is there.
    for (auto& [download, partFile] : std::exchange(stopping_, {})) {
        removePartialFiles(partFile);
        release(download);
    }
}

void KavoDownloadTracker::track(WebKitDownload* download) {
    if (!tracked_.insert(download).second) return;
    g_object_ref(download);
    g_signal_connect(download, "decide-destination", G_CALLBACK(downloadSignal<&Callbacks::decideDestination>), this);
    g_signal_connect(download, "created-destination", G_CALLBACK(downloadSignal<&Callbacks::createdDestination>), this);
    g_signal_connect(download, "failed", G_CALLBACK(downloadSignal<&Callbacks::failed>), this);
    g_signal_connect(download, "finished", G_CALLBACK(downloadSignal<&Callbacks::finished>), this);
    g_signal_connect(download, "received-data", G_CALLBACK(downloadSignal<&Callbacks::receivedData>), this);
}

bool KavoDownloadTracker::isTaken(const std::filesystem::path& path) const {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) return true;
    for (const auto& [download, entry] : active_)
        if (entry.finalURL == path) return true;
    return false;
}

const KavoActiveDownload& KavoDownloadTracker::chooseDestination(WebKitDownload* download,
                                                                 const std::string& suggestedName) {
    auto folder = downloadsFolder_();
    // A new account on a small install may have no Downloads folder yet. When it cannot be made, the engine
    // still gets the file to write and fails on it, and that failure then names the folder.
    const auto folderError = KavoDownloadNaming::makeFolder(folder);
    auto destination =
        KavoDownloadNaming::uniqueDestination(folder, KavoDownloadNaming::cleanFileName(suggestedName),
                                              [this](const std::filesystem::path& path) { return isTaken(path); });
    KavoActiveDownload entry{KavoDownloadNaming::partialFile(destination), destination, destination.filename().string(),
                             folderError, ++named_};
    return active_.insert_or_assign(download, std::move(entry)).first->second;
}

void KavoDownloadTracker::destinationCreated(WebKitDownload* download) {
    created_.insert(download);
    if (stopping_.count(download)) webkit_download_cancel(download);
}

void KavoDownloadTracker::progressed(WebKitDownload* download, std::uint64_t received, std::uint64_t expected) {
    auto it = active_.find(download);
    if (it == active_.end()) return;
    auto& entry = it->second;
    const auto before = std::pair{entry.expectedBytes, progressStep(entry)};
    entry.receivedBytes = received;
    entry.expectedBytes = expected;
    if (before != std::pair{entry.expectedBytes, progressStep(entry)}) reportChange();
}

std::vector<KavoDownloadProgress> KavoDownloadTracker::inFlight() const {
    std::vector<const KavoActiveDownload*> entries;
    entries.reserve(active_.size());
    for (const auto& [download, entry] : active_) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->startOrder < b->startOrder; });
    std::vector<KavoDownloadProgress> shown;
    shown.reserve(entries.size());
    for (const auto* entry : entries) shown.push_back({entry->fileName, entry->receivedBytes, entry->expectedBytes});
    return shown;
}

void KavoDownloadTracker::reportChange() const {
    if (onChanged_) onChanged_(inFlight());
}

void KavoDownloadTracker::finish(WebKitDownload* download) {
    if (stopping_.count(download)) {
        stopConfirmed(download);
        return;
    }
    auto it = active_.find(download);
    if (it == active_.end()) {
        release(download);
        return;
    }
    if (const auto shortfall = cutShort(download)) {
        fail(download, *shortfall);
        release(download);
        return;
    }
    KavoActiveDownload entry = std::move(it->second);
    active_.erase(it);
    release(download);
    reportChange();

    // A file that appeared at the destination meanwhile is the user's: pick the next free name.
    auto destination = entry.finalURL;
    int error = 0;
    for (int attempt = 0; attempt < maxMoveAttempts; ++attempt) {
        if (moveWithoutReplacing(entry.partURL, destination)) {
            auto fileName = destination.filename().string();
            if (onCompleted_) onCompleted_(destination, fileName);
            return;
        }
        error = errno;
        if (error != EEXIST) break;
        destination =
            KavoDownloadNaming::uniqueDestination(destination.parent_path(), entry.fileName,
                                                  [this](const std::filesystem::path& path) { return isTaken(path); });
    }
    removePartialFiles(entry.partURL);
    if (onFailed_) onFailed_(entry.fileName, KavoDownloadFailureKind::ofErrno(error));
}

void KavoDownloadTracker::engineFailed(WebKitDownload* download, const GError* error) {
    auto it = active_.find(download);
    if (it == active_.end()) return;  // "finished" follows and releases the download
    // Seen before the partial file goes, in case the engine left it.
    const auto destination = KavoDownloadFailureKind::destinationOf(it->second.finalURL.parent_path(),
                                                                    webkit_download_get_received_data_length(download));
    fail(download, KavoDownloadFailureKind::ofError(error, destination));
}

void KavoDownloadTracker::fail(WebKitDownload* download, const KavoDownloadFailure& failure) {
    auto it = active_.find(download);
    if (it == active_.end()) return;  // "finished" follows and releases the download
    KavoActiveDownload entry = std::move(it->second);
    active_.erase(it);
    removePartialFiles(entry.partURL);
    reportChange();
    if (entry.folderError) {
        if (onFolderUnmade_) onFolderUnmade_(entry.finalURL.parent_path(), entry.folderError);
    } else if (onFailed_) {
        onFailed_(entry.fileName, failure);
    }
}

void KavoDownloadTracker::cancelAndCleanup() {
    const bool wereInFlight = !active_.empty();
    stopAll();
    if (wereInFlight) reportChange();
}

void KavoDownloadTracker::stopAll() {
    for (auto* download : std::set<WebKitDownload*>(tracked_))
        if (!stopping_.count(download)) stop(download);
    active_.clear();
}

void KavoDownloadTracker::stop(WebKitDownload* download) {
    std::filesystem::path partFile;
    if (auto it = active_.find(download); it != active_.end()) partFile = it->second.partURL;
    stopping_[download] = partFile;
    removePartialFiles(partFile);
    // A stop sent before the engine made the download's files can get lost, and the engine
    // writes on; so it is sent once they exist.
    if (created_.count(download)) webkit_download_cancel(download);
}

void KavoDownloadTracker::stopConfirmed(WebKitDownload* download) {
    auto it = stopping_.find(download);
    removePartialFiles(it->second);
    stopping_.erase(it);
    release(download);
    if (!stopping_.empty()) return;
    for (auto& done : std::exchange(whenStopped_, {})) done();
}

void KavoDownloadTracker::whenStopped(std::function<void()> done) {
    if (stopping_.empty())
        done();
    else
        whenStopped_.push_back(std::move(done));
}

void KavoDownloadTracker::release(WebKitDownload* download) {
    created_.erase(download);
    if (tracked_.erase(download) == 0) return;
    g_signal_handlers_disconnect_by_data(download, this);
    g_object_unref(download);
}

}  // namespace vorn
