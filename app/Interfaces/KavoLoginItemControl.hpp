#pragma once

namespace vorn {

// The launch-at-login entry of the desktop session.
class KavoLoginItemControl {
public:
    virtual ~KavoLoginItemControl() = default;
    virtual bool exists() const = 0;
    // Writes or removes the entry; false when that failed.
    virtual bool setEnabled(bool enabled) = 0;
};

}  // namespace vorn
