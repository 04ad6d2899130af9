/*
 * Maps permission kinds to names and back; the way back compares against the names of the same
 * switch, so the two directions cannot disagree.
 */
#include "kit/System/VornSystemPermissionKind.hpp"

namespace vorn {

std::string_view rawValue(VornSystemPermissionKind kind) {
    switch (kind) {
        case VornSystemPermissionKind::accessibility:
            return "accessibility";
        case VornSystemPermissionKind::screenRecording:
            return "screenRecording";
        case VornSystemPermissionKind::systemAudio:
            return "systemAudio";
        case VornSystemPermissionKind::notifications:
            return "notifications";
        case VornSystemPermissionKind::camera:
            return "camera";
        case VornSystemPermissionKind::microphone:
            return "microphone";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<VornSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view raw) {
    // A new kind has to join allSystemPermissionKinds too, or its name is not found here.
    for (auto kind : allSystemPermissionKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

}  // namespace vorn
