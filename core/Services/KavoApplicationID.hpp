#pragma once

namespace vorn {

// The name the desktop knows the application by: its name on the session bus and that of its desktop file and
// icon, and so of its autostart entry. The launcher entry, the notifications and the tray item name it, the
// keyring keeps the assistant's key under it and the preferences the window's size.
inline constexpr const char* kavoApplicationID = "com.quillmere.vornkavo";

}  // namespace vorn
