/*
 * Answers whether a suite app is installed or running and brings it forward, using three sources:
 * desktop entries, names owned on the session bus and the process list in /proc. Installation is
 * judged by the desktop entry alone. Launching prefers an owner found on the bus and otherwise
 * starts the desktop entry. The bus name query and the flush block the calling thread.
 */
#include "kit/System/VornSuiteAppPresence.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "kit/System/VornProcessEnvironment.hpp"
#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// unique_ptr does not call its deleter on null, so a missing connection can be held here as well.
template <typename T>
using GObjectPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

GObjectPtr<GDBusConnection> sessionBus() {
    GDBusConnection* connection = nullptr;
    if (VornSuiteBusSignal::sessionBusAvailable()) connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return {connection, g_object_unref};
}

// The bus name that stands for the app, matched ignoring letter case.
std::optional<std::string> ownedBusName(GDBusConnection* connection, VornSuiteApp app) {
    if (!connection) return std::nullopt;
    // Waits at most 5000 milliseconds for the list; a timeout or other failure counts as no owner.
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListNames", nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::string> found;
    const auto wanted = bundleIdentifier(app);
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    g_variant_get(reply, "(as)", &names);
    // "&s" lends a pointer into the reply, so the match is copied into `found` before the reply is
    // released. The name is returned as its owner spells it, since bus calls need the exact letter
    // case.
    while (!found && g_variant_iter_next(names, "&s", &name))
        if (UnicodeText::equalsIgnoringCase(name, wanted)) found = name;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

bool processOfThisUserNamed(std::string_view wanted) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const auto pid = entry.path().filename().string();
        // Process folders have purely numeric names; other entries in /proc are skipped.
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        struct stat st {};
        // A process may end between the listing and this call; it is then skipped, as are other
        // users' processes.
        if (::stat(entry.path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
        // The kernel ends comm with a newline, hence the trimming. It also cuts names to 15 bytes,
        // which the raw values, at most eight letters long, stay below.
        auto comm = readWholeFile(entry.path() / "comm");
        if (comm && UnicodeText::equalsIgnoringCase(UnicodeText::trimmed(*comm), wanted)) return true;
    }
    return false;
}

// org.freedesktop.Application objects live at the name with dots turned into slashes.
std::string applicationObjectPath(std::string name) {
    // "com.quillmere.brevik" gives "/com/quillmere/brevik"; hyphens become underscores because
    // object paths may not contain them.
    std::replace(name.begin(), name.end(), '.', '/');
    std::replace(name.begin(), name.end(), '-', '_');
    return "/" + name;
}

}  // namespace

std::optional<std::filesystem::path> VornSuiteAppPresence::installedURL(VornSuiteApp app) {
    const auto desktopID = bundleIdentifier(app) + ".desktop";
    GDesktopAppInfo* info = g_desktop_app_info_new(desktopID.c_str());
    if (!info) return std::nullopt;
    std::optional<std::filesystem::path> path;
    // The entry owns this string, so it is copied into the path before the entry is released.
    if (const char* file = g_desktop_app_info_get_filename(info)) path = file;
    g_object_unref(info);
    return path;
}

std::optional<std::filesystem::path> VornSuiteAppPresence::installedProgram(VornSuiteApp app) {
    const auto desktopID = bundleIdentifier(app) + ".desktop";
    GDesktopAppInfo* info = g_desktop_app_info_new(desktopID.c_str());
    if (!info) return std::nullopt;
    std::optional<std::filesystem::path> program;
    if (const char* executable = g_app_info_get_executable(G_APP_INFO(info)); executable && *executable)
        program = executable;
    g_object_unref(info);
    return program;
}

bool VornSuiteAppPresence::isRunning(VornSuiteApp app) {
    auto connection = sessionBus();
    // The process list is scanned only when the bus shows no owner.
    return ownedBusName(connection.get(), app).has_value() || processOfThisUserNamed(rawValue(app));
}

bool VornSuiteAppPresence::launch(VornSuiteApp app) {
    auto connection = sessionBus();
    if (auto name = ownedBusName(connection.get(), app)) {
        // No callback is given, so true means the request was sent, not that the app answered it.
        g_dbus_connection_call(connection.get(), name->c_str(), applicationObjectPath(*name).c_str(),
                               "org.freedesktop.Application", "Activate", g_variant_new("(a{sv})", nullptr), nullptr,
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
        // The call above is only queued; flushing sends it even if this program exits soon
        // afterwards.
        g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
        return true;
    }
    return start(app);
}

bool VornSuiteAppPresence::start(VornSuiteApp app) {
    const auto desktopID = bundleIdentifier(app) + ".desktop";
    GDesktopAppInfo* info = g_desktop_app_info_new(desktopID.c_str());
    if (!info) return false;
    // The outcome of the start is not awaited: handing it over is the whole promise.
    GAppLaunchContext* context = VornProcessEnvironment::newLaunchContext();
    // The null list starts the app without files to open.
    const bool started = g_app_info_launch(G_APP_INFO(info), nullptr, context, nullptr);
    g_object_unref(context);
    g_object_unref(info);
    return started;
}

}  // namespace vorn
