#pragma once

#include "kit/Utilities/AtomicFile.hpp"

#include <tl/expected.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn {

// What the desktop session starts at login for one app.
struct VornAutostartEntry {
    // The desktop file's name without ".desktop", for example "com.quillmere.vornkavo".
    std::string desktopID;
    std::string name;
    std::filesystem::path executable;
    std::string iconName;
};

// Launch at login through an XDG autostart entry in $XDG_CONFIG_HOME/autostart. The entry counts
// as on while its file is there and does not say Hidden=true (the desktop's own way to turn it off).
class VornLaunchAtLogin {
public:
    explicit VornLaunchAtLogin(VornAutostartEntry entry);

    // Read from the environment on every call, so a changed XDG_CONFIG_HOME takes effect at once.
    std::filesystem::path entryFile() const;
    bool isEnabled() const;
    // On writes the entry atomically, replacing any earlier one; off removes it. A missing file is
    // already off; a file that stays behind is an error.
    tl::expected<void, FileError> setEnabled(bool enabled) const;

    // The program this process runs from, else its bare name (found through PATH at login).
    static std::filesystem::path runningExecutable(std::string_view fallbackName);
    // One argument of an Exec line, quoted by the Desktop Entry rules (before the key file's own
    // string escaping, which writing the file adds).
    static std::string quotedExecArgument(std::string_view argument);

private:
    VornAutostartEntry entry_;
};

}  // namespace vorn
