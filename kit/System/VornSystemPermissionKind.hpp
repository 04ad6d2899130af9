#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

// The privacy permissions a suite app may depend on. The first three name grants the other
// platform keeps per app; the last three are what pages in a web view ask for on Linux.
enum class VornSystemPermissionKind { accessibility, screenRecording, systemAudio, notifications, camera, microphone };

inline constexpr std::array<VornSystemPermissionKind, 6> allSystemPermissionKinds = {
    VornSystemPermissionKind::accessibility, VornSystemPermissionKind::screenRecording,
    VornSystemPermissionKind::systemAudio,   VornSystemPermissionKind::notifications,
    VornSystemPermissionKind::camera,        VornSystemPermissionKind::microphone,
};

// The kind's stable name, for example "screenRecording"; also its identity.
std::string_view rawValue(VornSystemPermissionKind kind);
// Only the exact raw values name a kind.
std::optional<VornSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view raw);

}  // namespace vorn
