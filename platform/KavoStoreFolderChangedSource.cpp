#include "platform/KavoStoreFolderChangedSource.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <gio/gio.h>
#include <sys/stat.h>

#include <utility>

namespace vorn {
namespace {

std::string baseName(GFile* file) {
    gchar* name = file ? g_file_get_basename(file) : nullptr;
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

std::filesystem::path pathOf(GFile* file) {
    gchar* path = file ? g_file_get_path(file) : nullptr;
    std::filesystem::path text = path ? path : "";
    g_free(path);
    return text;
}

std::filesystem::path withoutTrailingSlash(const std::filesystem::path& folder) {
    auto path = folder.lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}

// One folder's GIO monitor, its events handed to `changed` until it goes.
class FolderMonitor {
public:
    using Changed = void (*)(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer);

    static std::unique_ptr<FolderMonitor> watch(const std::filesystem::path& folder, Changed changed, gpointer data) {
        GFile* file = g_file_new_for_path(folder.c_str());
        GError* error = nullptr;
        GFileMonitor* monitor = g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
        g_object_unref(file);
        if (!monitor) {
            VornAppLogger::shared("VornKavo")
                .warn("The folder " + folder.string() + " cannot be watched (" +
                          std::string(error ? error->message : "no reason given") +
                          "); files other programs change in the store are read when they announce it",
                      "storage");
            g_clear_error(&error);
            return nullptr;
        }
        return std::unique_ptr<FolderMonitor>(new FolderMonitor(monitor, changed, data));
    }
    ~FolderMonitor() {
        g_signal_handler_disconnect(monitor_, signal_);
        g_file_monitor_cancel(monitor_);
        g_object_unref(monitor_);
    }
    FolderMonitor(const FolderMonitor&) = delete;
    FolderMonitor& operator=(const FolderMonitor&) = delete;

private:
    FolderMonitor(GFileMonitor* monitor, Changed changed, gpointer data)
        : monitor_(monitor), signal_(g_signal_connect(monitor, "changed", G_CALLBACK(changed), data)) {}

    GFileMonitor* monitor_;
    gulong signal_;
};

class FolderObservation final : public KavoObservation {
public:
    FolderObservation(std::filesystem::path folder, std::set<std::string> fileNames, std::function<void()> handler)
        : folder_(withoutTrailingSlash(folder)), fileNames_(std::move(fileNames)), handler_(std::move(handler)) {
        parentMonitor_ = FolderMonitor::watch(folder_.parent_path(), &FolderObservation::parentChanged, this);
        watchFolder();
    }
    ~FolderObservation() override {
        if (quiet_) g_source_remove(quiet_);
    }
    FolderObservation(const FolderObservation&) = delete;
    FolderObservation& operator=(const FolderObservation&) = delete;

    bool watching() const { return folderMonitor_ || parentMonitor_; }

private:
    // The folder now at its path, whatever was watched before: a folder deleted is still watched while a
    // process keeps it open, and tells nothing of the one made in its place. Whether that changed.
    bool watchFolder() {
        struct stat now {};
        const bool there = ::stat(folder_.c_str(), &now) == 0 && S_ISDIR(now.st_mode);
        if (there && folderMonitor_ && now.st_dev == watched_.st_dev && now.st_ino == watched_.st_ino) return false;
        const bool wasWatched = folderMonitor_ != nullptr;
        folderMonitor_.reset();
        beingWritten_.clear();
        if (there) {
            folderMonitor_ = FolderMonitor::watch(folder_, &FolderObservation::folderChanged, this);
            watched_ = now;
        }
        return there || wasWatched;
    }

    bool names(GFile* file) const { return file && fileNames_.contains(baseName(file)); }

    static void folderChanged(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event, gpointer data) {
        ExceptionBarrier::run("store-folder",
                              [&] { static_cast<FolderObservation*>(data)->take(file, otherFile, event); });
    }

    // The folder deleted, made, or renamed away or into place: watched anew, and told of.
    static void parentChanged(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event, gpointer data) {
        ExceptionBarrier::run("store-folder", [&] {
            auto* self = static_cast<FolderObservation*>(data);
            const auto name = self->folder_.filename().string();
            if (baseName(file) != name && baseName(otherFile) != name) return;
            // GIO keeps a monitor dropped here alive until this emission ends.
            if (self->watchFolder()) self->changeSeen();
        });
    }

    void take(GFile* file, GFile* otherFile, GFileMonitorEvent event) {
        if (pathOf(file) == folder_) {
            if (watchFolder()) changeSeen();
            return;
        }
        if (!names(file) && !names(otherFile)) return;
        switch (event) {
            case G_FILE_MONITOR_EVENT_CHANGED:
            case G_FILE_MONITOR_EVENT_CREATED:
                beingWritten_.insert(baseName(file));
                break;
            case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
                beingWritten_.erase(baseName(file));
                break;
            case G_FILE_MONITOR_EVENT_DELETED:
            case G_FILE_MONITOR_EVENT_RENAMED:
            case G_FILE_MONITOR_EVENT_MOVED:
            case G_FILE_MONITOR_EVENT_MOVED_IN:
            case G_FILE_MONITOR_EVENT_MOVED_OUT:
                // A file renamed into place is whole; one deleted or renamed away is written by nobody.
                beingWritten_.erase(baseName(file));
                beingWritten_.erase(baseName(otherFile));
                break;
            default:
                return;  // attributes, unmounts
        }
        changeSeen();
    }

    void changeSeen() {
        changed_ = true;
        if (quiet_) g_source_remove(quiet_);
        quiet_ = g_timeout_add(static_cast<guint>(KavoStoreFolderChangedSource::quietPeriod.count()),
                               &FolderObservation::quietCame, this);
    }

    static gboolean quietCame(gpointer data) {
        ExceptionBarrier::run("store-folder", [&] {
            auto* self = static_cast<FolderObservation*>(data);
            self->quiet_ = 0;
            // The folder may have gone and come back between two events the monitors told of.
            if (self->watchFolder()) self->changed_ = true;
            // A file still being written is reported after its changes-done hint, which starts the wait again.
            if (!self->changed_ || !self->beingWritten_.empty()) return;
            self->changed_ = false;
            self->handler_();
        });
        return G_SOURCE_REMOVE;
    }

    std::filesystem::path folder_;
    std::set<std::string> fileNames_;
    std::function<void()> handler_;
    std::unique_ptr<FolderMonitor> parentMonitor_;
    std::unique_ptr<FolderMonitor> folderMonitor_;
    struct stat watched_ {};
    // The named files changed or made without their changes-done hint yet: another program is writing them.
    std::set<std::string> beingWritten_;
    bool changed_ = false;
    guint quiet_ = 0;
};

}  // namespace

KavoStoreFolderChangedSource::KavoStoreFolderChangedSource(std::filesystem::path folder,
                                                           std::set<std::string> fileNames)
    : folder_(std::move(folder)), fileNames_(std::move(fileNames)) {}

std::unique_ptr<KavoObservation> KavoStoreFolderChangedSource::observe(std::function<void()> handler) {
    auto observation = std::make_unique<FolderObservation>(folder_, fileNames_, std::move(handler));
    if (!observation->watching()) return nullptr;
    return observation;
}

}  // namespace vorn
