#include "platform/KavoStoreFolderChangedSource.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <gio/gio.h>

namespace vorn {
namespace {

class FolderObservation final : public KavoObservation {
public:
    FolderObservation(GFileMonitor* monitor, std::set<std::string> fileNames, std::function<void()> handler)
        : monitor_(monitor), fileNames_(std::move(fileNames)), handler_(std::move(handler)) {
        signal_ = g_signal_connect(monitor_, "changed", G_CALLBACK(&FolderObservation::changed), this);
    }
    ~FolderObservation() override {
        g_signal_handler_disconnect(monitor_, signal_);
        g_file_monitor_cancel(monitor_);
        g_object_unref(monitor_);
    }
    FolderObservation(const FolderObservation&) = delete;
    FolderObservation& operator=(const FolderObservation&) = delete;

private:
    bool names(GFile* file) const {
        if (!file) return false;
        gchar* name = g_file_get_basename(file);
        const bool named = name && fileNames_.contains(name);
        g_free(name);
        return named;
    }

    static void changed(GFileMonitor*, GFile* file, GFile* otherFile, GFileMonitorEvent event, gpointer data) {
        ExceptionBarrier::run("store-folder", [&] {
            auto* self = static_cast<FolderObservation*>(data);
            // A write of ours or another program's is a temporary file renamed over the named one.
            if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT) return;
            if (self->names(file) || self->names(otherFile)) self->handler_();
        });
    }

    GFileMonitor* monitor_;
    std::set<std::string> fileNames_;
    std::function<void()> handler_;
    gulong signal_ = 0;
};

}  // namespace

KavoStoreFolderChangedSource::KavoStoreFolderChangedSource(std::filesystem::path folder,
                                                           std::set<std::string> fileNames)
    : folder_(std::move(folder)), fileNames_(std::move(fileNames)) {}

std::unique_ptr<KavoObservation> KavoStoreFolderChangedSource::observe(std::function<void()> handler) {
    GFile* folder = g_file_new_for_path(folder_.c_str());
    GError* error = nullptr;
    GFileMonitor* monitor = g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
    g_object_unref(folder);
    if (!monitor) {
        VornAppLogger::shared("VornKavo")
            .warn("The store's folder cannot be watched (" + std::string(error ? error->message : "no reason given") +
                      "); files other programs change there are read when they announce it",
                  "storage");
        g_clear_error(&error);
        return nullptr;
    }
    return std::make_unique<FolderObservation>(monitor, fileNames_, std::move(handler));
}

}  // namespace vorn
