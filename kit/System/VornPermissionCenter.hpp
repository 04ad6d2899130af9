#pragma once

#include "kit/System/VornSystemPermissionKind.hpp"

#include <gio/gio.h>

#include <filesystem>

namespace vorn {

enum class VornPermissionState {
    // The program may use it now.
    available,
    // The desktop's portal asks the user when it is used.
    askedWhenUsed,
    // Nothing here provides it: no server, no device.
    unavailable,
    // Linux keeps no grant of this kind: any program of the session may do it (accessibility,
    // screen capture on X11, the audio server's monitor sources), or the desktop asks each time.
    noLinuxMeaning,
};

// What each permission kind amounts to on this desktop. Checks read the device folder and ask the
// session bus only whether a name is there (never starting a service), so they return at once.
class VornPermissionCenter {
public:
    // `deviceFolder` is /dev outside tests; `bus` the session bus, or null when there is none.
    VornPermissionCenter(std::filesystem::path deviceFolder, GDBusConnection* bus);
    ~VornPermissionCenter();
    VornPermissionCenter(const VornPermissionCenter&) = delete;
    VornPermissionCenter& operator=(const VornPermissionCenter&) = delete;

    VornPermissionState state(VornSystemPermissionKind kind) const;

private:
    bool busNameIsServed(const char* name) const;
    bool portalHasCamera() const;

    std::filesystem::path deviceFolder_;
    GDBusConnection* bus_;
};

}  // namespace vorn
