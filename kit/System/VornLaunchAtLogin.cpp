#include "kit/System/VornLaunchAtLogin.hpp"

#include "kit/System/VornSupportFolders.hpp"

#include <glib.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace vorn {
namespace {

constexpr const char* group = G_KEY_FILE_DESKTOP_GROUP;

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

FileError errorFor(const std::filesystem::path& path, const std::error_code& code, std::string_view what) {
    return FileError{path, code.value(), std::string(what) + " " + path.string() + ": " + code.message()};
}

std::string desktopFileText(const VornAutostartEntry& entry) {
    KeyFile file(g_key_file_new(), &g_key_file_free);
    g_key_file_set_string(file.get(), group, G_KEY_FILE_DESKTOP_KEY_TYPE, G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(file.get(), group, G_KEY_FILE_DESKTOP_KEY_NAME, entry.name.c_str());
    // The key file escapes backslashes and line breaks once more when it writes the value.
    const std::string exec = VornLaunchAtLogin::quotedExecArgument(entry.executable.string());
    g_key_file_set_string(file.get(), group, G_KEY_FILE_DESKTOP_KEY_EXEC, exec.c_str());
    if (!entry.iconName.empty())
        g_key_file_set_string(file.get(), group, G_KEY_FILE_DESKTOP_KEY_ICON, entry.iconName.c_str());
    g_key_file_set_boolean(file.get(), group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
    gsize length = 0;
    gchar* data = g_key_file_to_data(file.get(), &length, nullptr);
    std::string text(data, length);
    g_free(data);
    return text;
}

}  // namespace

VornLaunchAtLogin::VornLaunchAtLogin(VornAutostartEntry entry) : entry_(std::move(entry)) {}

std::filesystem::path VornLaunchAtLogin::entryFile() const {
    return VornSupportFolders::configHome() / "autostart" / (entry_.desktopID + ".desktop");
}

bool VornLaunchAtLogin::isEnabled() const {
    const auto file = entryFile();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return false;
    // A file the key-file reader cannot read is still there, and the session may still start it.
    KeyFile keys(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr)) return true;
    return !g_key_file_get_boolean(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
}

tl::expected<void, FileError> VornLaunchAtLogin::setEnabled(bool enabled) const {
    const auto file = entryFile();
    std::error_code error;
    if (!enabled) {
        std::filesystem::remove(file, error);
        if (error) return tl::unexpected(errorFor(file, error, "cannot remove"));
        return {};
    }
    // The autostart folder is shared with other programs: created when missing, never re-moded.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return tl::unexpected(errorFor(file.parent_path(), error, "cannot create"));
    return writeFileAtomically(file, desktopFileText(entry_), 0644);
}

std::filesystem::path VornLaunchAtLogin::runningExecutable(std::string_view fallbackName) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::filesystem::path(fallbackName);
    return path;
}

std::string VornLaunchAtLogin::quotedExecArgument(std::string_view argument) {
    // Always quoted: inside double quotes only these four need a backslash, and "%" is doubled so
    // no part of a path reads as a field code.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace vorn
