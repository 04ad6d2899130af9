/*
 * Turns X11 key grabs on the root window into callbacks. Registering translates a keysym to a
 * keycode, grabs it and stores the action under a new id; GDK's "xevent" signal then brings key
 * presses to the handler, which searches the same map and runs the matching action. Without an X11
 * display the stored pointer stays null, so no handler is connected and registration returns
 * nothing.
 */
#include "app/App/VornGlobalHotkeyManager.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

namespace vorn {
namespace {

// Caps Lock and Num Lock must not stop the combination from working.
constexpr unsigned int lockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

Display* xdisplay(void* gdkDisplay) {
    return gdkDisplay ? gdk_x11_display_get_xdisplay(GDK_DISPLAY(gdkDisplay)) : nullptr;
}

}  // namespace

VornGlobalHotkeyManager::VornGlobalHotkeyManager() {
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) {
        gdkDisplay_ = display;
        signalHandler_ = g_signal_connect(display, "xevent", G_CALLBACK(&VornGlobalHotkeyManager::handleXEvent), this);
    }
}

VornGlobalHotkeyManager::~VornGlobalHotkeyManager() {
    unregisterAll();
    if (gdkDisplay_ && signalHandler_) g_signal_handler_disconnect(gdkDisplay_, signalHandler_);
}

VornHotkeyDescriptor VornGlobalHotkeyManager::summonDescriptor() { return {XK_o, ControlMask | Mod1Mask | ShiftMask}; }

// X matches a grab's modifiers exactly, so one combination takes four grabs. Ctrl+Alt+Shift is 4 |
// 8 | 1 = 13, which is grabbed as 13, 15, 29 and 31.
void VornGlobalHotkeyManager::grab(const Registration& registration, bool on) {
    Display* dpy = xdisplay(gdkDisplay_);
    if (!dpy) return;
    const Window root = DefaultRootWindow(dpy);
    for (unsigned int extra : lockVariants) {
        if (on)
            XGrabKey(dpy, static_cast<int>(registration.keycode), registration.descriptor.modifiers | extra, root,
                     False, GrabModeAsync, GrabModeAsync);
        else
            XUngrabKey(dpy, static_cast<int>(registration.keycode), registration.descriptor.modifiers | extra, root);
    }
    // Waits for the server to process the requests, so that a refused grab reports its error while
    // the caller's error trap is still in place.
    XSync(dpy, False);
}

std::optional<std::uint32_t> VornGlobalHotkeyManager::registerHotkey(VornHotkeyDescriptor descriptor,
                                                                     std::function<void()> action) {
    Display* dpy = xdisplay(gdkDisplay_);
    if (!dpy) return std::nullopt;
    const KeyCode keycode = XKeysymToKeycode(dpy, descriptor.keysym);
    // Zero means that no key of the current keyboard mapping produces this keysym.
    if (keycode == 0) return std::nullopt;
    // A combination another program holds makes the grab fail asynchronously; catch it here.
    gdk_x11_display_error_trap_push(GDK_DISPLAY(gdkDisplay_));
    const Registration registration{descriptor, keycode, std::move(action)};
    grab(registration, true);
    if (gdk_x11_display_error_trap_pop(GDK_DISPLAY(gdkDisplay_)) != 0) return std::nullopt;
    const std::uint32_t id = nextID_++;
    registrations_.emplace(id, registration);
    return id;
}

void VornGlobalHotkeyManager::unregister(std::uint32_t id) {
    const auto it = registrations_.find(id);
    // An unknown or already removed id is ignored.
    if (it == registrations_.end()) return;
    gdk_x11_display_error_trap_push(GDK_DISPLAY(gdkDisplay_));
    grab(it->second, false);
    gdk_x11_display_error_trap_pop_ignored(GDK_DISPLAY(gdkDisplay_));
    registrations_.erase(it);
}

void VornGlobalHotkeyManager::unregisterAll() {
    while (!registrations_.empty()) unregister(registrations_.begin()->first);
}

int VornGlobalHotkeyManager::handleXEvent(void*, void* event, void* self) {
    auto* manager = static_cast<VornGlobalHotkeyManager*>(self);
    const auto* xevent = static_cast<XEvent*>(event);
    if (xevent->type != KeyPress) return FALSE;
    // Drops the lock bits so that the state compares equal to the registered mask: with both locks
    // on, 31 becomes 13.
    const unsigned int state = xevent->xkey.state & ~(LockMask | Mod2Mask);
    for (auto& [id, registration] : manager->registrations_) {
        if (registration.keycode == xevent->xkey.keycode && registration.descriptor.modifiers == state) {
            if (registration.action) registration.action();
            // TRUE ends the signal's emission, so GDK does not handle the key press further.
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace vorn
