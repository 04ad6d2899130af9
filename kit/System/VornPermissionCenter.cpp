/*
 * Answers what a permission kind amounts to here from two sources: names on the session bus and
 * device nodes in a folder. Notifications depend on the bus alone and the microphone on the device
 * nodes alone. The camera goes by the portal when its name has an owner and by the nodes
 * otherwise. Failed bus calls count as "no", and nothing is cached, so each query asks again.
 */
#include "kit/System/VornPermissionCenter.hpp"

#include <unistd.h>

#include <string>
#include <string_view>
#include <system_error>

namespace vorn {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
// A portal on the bus answers at once; this only bounds a stuck one.
constexpr int busTimeoutMs = 2000;

// Blocks for up to busTimeoutMs. Errors are not collected: a timeout, a refusal or a reply of
// another type all come back as null, while a non-null reply belongs to the caller.
GVariant* askBus(GDBusConnection* bus, const char* method, GVariant* parameters, const char* replyType) {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, parameters, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                       busTimeoutMs, nullptr, nullptr);
}

bool nameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = askBus(bus, "NameHasOwner", g_variant_new("(s)", name), "(b)");
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool nameIsActivatable(GDBusConnection* bus, const char* name) {
    GVariant* reply = askBus(bus, "ListActivatableNames", nullptr, "(as)");
    if (!reply) return false;
    const gchar** names = nullptr;
    // This format allocates just the array and borrows the strings from the reply. So g_free takes
    // the array alone, and the reply must outlive the search.
    g_variant_get(reply, "(^a&s)", &names);
    bool found = false;
    for (auto** n = names; n && *n && !found; ++n) found = std::string_view(*n) == name;
    g_free(names);
    g_variant_unref(reply);
    return found;
}

// A device node of the name's pattern that this user may open for reading and writing.
bool hasDevice(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix) {
    std::error_code error;
    // A folder that is absent or cannot be opened gives an iterator already at its end, so the
    // answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(suffix) && ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Takes its own reference to the bus, released in the destructor, so the caller may drop its own.
VornPermissionCenter::VornPermissionCenter(std::filesystem::path deviceFolder, GDBusConnection* bus)
    : deviceFolder_(std::move(deviceFolder)), bus_(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr) {}

VornPermissionCenter::~VornPermissionCenter() {
    if (bus_) g_object_unref(bus_);
}

VornPermissionState VornPermissionCenter::state(VornSystemPermissionKind kind) const {
    const auto availableIf = [](bool present) {
        return present ? VornPermissionState::available : VornPermissionState::unavailable;
    };
    switch (kind) {
        case VornSystemPermissionKind::accessibility:
        case VornSystemPermissionKind::screenRecording:
        case VornSystemPermissionKind::systemAudio:
            return VornPermissionState::noLinuxMeaning;
        case VornSystemPermissionKind::notifications:
            return availableIf(busNameIsServed("org.freedesktop.Notifications"));
        case VornSystemPermissionKind::camera:
            // Where the portal runs it decides, asking the user; elsewhere the device nodes do.
            if (bus_ && nameHasOwner(bus_, portalName))
                return portalHasCamera() ? VornPermissionState::askedWhenUsed : VornPermissionState::unavailable;
            return availableIf(hasDevice(deviceFolder_, "video", ""));
        case VornSystemPermissionKind::microphone:
            // ALSA's capture nodes end in "c" (pcmC0D0c); playback ones in "p".
            return availableIf(hasDevice(deviceFolder_ / "snd", "pcmC", "c"));
    }
    return VornPermissionState::unavailable;
}

bool VornPermissionCenter::busNameIsServed(const char* name) const {
    // A server that isn't running still counts when the bus can start it on first use.
    return bus_ && (nameHasOwner(bus_, name) || nameIsActivatable(bus_, name));
}

bool VornPermissionCenter::portalHasCamera() const {
    // Without auto-start, a portal that left the bus after the owner check isn't started again by
    // this question; the call fails and the camera counts as unavailable.
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, portalName, "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.portal.Camera", "IsCameraPresent"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, busTimeoutMs, nullptr, nullptr);
    if (!reply) return false;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // The property arrives boxed in a variant, so its type is checked before it is read as a
    // boolean.
    const bool present = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return present;
}

}  // namespace vorn
