#pragma once

namespace vorn {

// A release of GTK, by its major and minor version. A measure that leans on how one release works
// inside, not on its interface, names the release it was written for and checks the one the process
// runs with, taking GTK's plain path on any other.
struct VornGtkRelease {
    int major = 0;
    int minor = 0;

    // The release this process runs with.
    static VornGtkRelease running();

    friend bool operator==(const VornGtkRelease&, const VornGtkRelease&) = default;
};

}  // namespace vorn
