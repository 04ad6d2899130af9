#pragma once

#include <filesystem>

namespace vorn {

// Shows a file in the desktop's file manager (org.freedesktop.FileManager1), or opens its folder
// with the default application when no file manager answers. Fire and forget: failures are ignored.
class VornFileReveal {
public:
    static void showFile(const std::filesystem::path& file);
    static void openFolder(const std::filesystem::path& folder);
};

}  // namespace vorn
