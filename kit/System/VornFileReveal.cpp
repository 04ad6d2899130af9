/*
 * Asks the desktop's file manager over the session bus to show a file, and opens the parent folder
 * instead when there is no bus or the call fails. The folder's URI is worked out first and travels
 * with the asynchronous call, so the fallback needs nothing from the original caller.
 */
#include "kit/System/VornFileReveal.hpp"

#include <gio/gio.h>

#include <string>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/VornProcessEnvironment.hpp"

namespace vorn {
namespace {

// Gives an empty string when no URI can be made, as for a relative path; openFolderUri() then does
// nothing.
std::string fileUri(const std::filesystem::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string out = uri != nullptr ? uri : "";
    g_free(uri);
    return out;
}

void openFolderUri(const std::string& uri) {
    if (uri.empty()) return;
    GAppLaunchContext* context = VornProcessEnvironment::newLaunchContext();
    g_app_info_launch_default_for_uri(uri.c_str(), context, nullptr);
    g_object_unref(context);
}

// Owns the folder's URI until the file manager has answered.
void onShowItemsAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    auto* folderUri = static_cast<std::string*>(data);
    // Null means the call failed, including a timeout or no such service, and that is what
    // triggers the fallback.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply != nullptr) {
        g_variant_unref(reply);
    } else {
        openFolderUri(*folderUri);
    }
    delete folderUri;
}

}  // namespace

void VornFileReveal::showFile(const std::filesystem::path& file) {
    const std::string folder = fileUri(file.parent_path());
    // Waits for the bus connection; only the call that follows is asynchronous.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        openFolderUri(folder);
        return;
    }
    const std::string uri = fileUri(file);
    const gchar* uris[] = {uri.c_str(), nullptr};
    // "^as" copies the null-terminated array, so the local strings may go when this function
    // returns. The reply has 5000 ms to arrive, and the callback deletes the string allocated
    // here.
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                           ExceptionBarrier::guarded<"file-reveal", &onShowItemsAnswered>, new std::string(folder));
    g_object_unref(bus);
}

void VornFileReveal::openFolder(const std::filesystem::path& folder) { openFolderUri(fileUri(folder)); }

}  // namespace vorn
