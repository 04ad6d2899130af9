/*
 * Translates portable key descriptors into X key grabs on the root window and runs the matching
 * actions when such a key is pressed. Registrations with the same combination share one server
 * grab, taken with the first and released with the last. Key presses arrive through GDK's "xevent"
 * signal, are compared with the stored grabs, and have their actions posted to the main loop.
 * Without an X11 display the display pointer stays null, so each registration fails at grabFor.
 */
#include "kit/Design/VornGlobalHotkeyManager.hpp"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

#include <unordered_map>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {
namespace {

// Caps Lock and Num Lock must not stop the combination from working.
constexpr unsigned int lockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

Display* xdisplay(void* gdkDisplay) {
    return gdkDisplay ? gdk_x11_display_get_xdisplay(GDK_DISPLAY(gdkDisplay)) : nullptr;
}

// The portable key codes name positions on a US keyboard; these are the keys they stand for.
KeySym keysymFor(std::uint32_t keyCode) {
    static const std::unordered_map<std::uint32_t, KeySym> keys{
        {0x00, XK_a},      {0x01, XK_s},         {0x02, XK_d},
        {0x03, XK_f},      {0x04, XK_h},         {0x05, XK_g},
        {0x06, XK_z},      {0x07, XK_x},         {0x08, XK_c},
        {0x09, XK_v},      {0x0B, XK_b},         {0x0C, XK_q},
        {0x0D, XK_w},      {0x0E, XK_e},         {0x0F, XK_r},
        {0x10, XK_y},      {0x11, XK_t},         {0x12, XK_1},
        {0x13, XK_2},      {0x14, XK_3},         {0x15, XK_4},
        {0x16, XK_6},      {0x17, XK_5},         {0x18, XK_equal},
        {0x19, XK_9},      {0x1A, XK_7},         {0x1B, XK_minus},
        {0x1C, XK_8},      {0x1D, XK_0},         {0x1E, XK_bracketright},
        {0x1F, XK_o},      {0x20, XK_u},         {0x21, XK_bracketleft},
        {0x22, XK_i},      {0x23, XK_p},         {0x24, XK_Return},
        {0x25, XK_l},      {0x26, XK_j},         {0x27, XK_apostrophe},
        {0x28, XK_k},      {0x29, XK_semicolon}, {0x2A, XK_backslash},
        {0x2B, XK_comma},  {0x2C, XK_slash},     {0x2D, XK_n},
        {0x2E, XK_m},      {0x2F, XK_period},    {0x30, XK_Tab},
        {0x31, XK_space},  {0x32, XK_grave},     {0x33, XK_BackSpace},
        {0x35, XK_Escape}, {0x60, XK_F5},        {0x61, XK_F6},
        {0x62, XK_F7},     {0x63, XK_F3},        {0x64, XK_F8},
        {0x65, XK_F9},     {0x67, XK_F11},       {0x6D, XK_F10},
        {0x6F, XK_F12},    {0x76, XK_F4},        {0x78, XK_F2},
        {0x7A, XK_F1},     {0x7B, XK_Left},      {0x7C, XK_Right},
        {0x7D, XK_Down},   {0x7E, XK_Up},
    };
    // A code missing from the table gives NoSymbol, which makes the registration fail.
    const auto it = keys.find(keyCode);
    return it == keys.end() ? NoSymbol : it->second;
}

// Command maps to Mod4 (usually Super) and option to Mod1 (usually Alt). Other bits are ignored.
unsigned int xModifiersFor(std::uint32_t carbonModifiers) {
    using D = VornHotkeyDescriptor;
    unsigned int mask = 0;
    if (carbonModifiers & D::commandFlag) mask |= Mod4Mask;
    if (carbonModifiers & D::shiftFlag) mask |= ShiftMask;
    if (carbonModifiers & D::optionFlag) mask |= Mod1Mask;
    if (carbonModifiers & D::controlFlag) mask |= ControlMask;
    return mask;
}

}  // namespace

VornGlobalHotkeyManager::VornGlobalHotkeyManager() {
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) {
        gdkDisplay_ = display;
        signalHandler_ = g_signal_connect(
            display, "xevent",
            G_CALLBACK((ExceptionBarrier::guarded<"hotkey", &VornGlobalHotkeyManager::handleXEvent>)), this);
    }
}

VornGlobalHotkeyManager::~VornGlobalHotkeyManager() {
    // Grabs are released while the display pointer is still at hand; the signal must go too, as
    // its handler holds a raw pointer to this manager.
    unregisterAll();
    if (gdkDisplay_ && signalHandler_) g_signal_handler_disconnect(gdkDisplay_, signalHandler_);
}

VornHotkeyDescriptor VornGlobalHotkeyManager::summonDescriptor() {
    using D = VornHotkeyDescriptor;
    // Code 31 is 0x1F, the O key in the table; the flags become ControlMask 4 + Mod1Mask 8 +
    // ShiftMask 1 = 13.
    return {31, D::controlFlag | D::optionFlag | D::shiftFlag};
}

std::optional<VornGlobalHotkeyManager::Grab> VornGlobalHotkeyManager::grabFor(VornHotkeyDescriptor descriptor) const {
    Display* dpy = xdisplay(gdkDisplay_);
    const KeySym keysym = keysymFor(descriptor.keyCode);
    if (!dpy || keysym == NoSymbol) return std::nullopt;
    const KeyCode keycode = XKeysymToKeycode(dpy, keysym);
    // Zero means the current keyboard has no such key. It must not reach XGrabKey, where keycode 0
    // is AnyKey and would claim every key.
    if (keycode == 0) return std::nullopt;
    return Grab{keycode, xModifiersFor(descriptor.carbonModifiers)};
}

// Needs a non-null display, which a Grab from grabFor guarantees, and an error trap set by the
// caller, since a refused grab raises an X error.
void VornGlobalHotkeyManager::setGrabbed(const Grab& grab, bool on) {
    Display* dpy = xdisplay(gdkDisplay_);
    const Window root = DefaultRootWindow(dpy);
    // X matches modifiers exactly, so each lock state needs its own grab: for modifiers 13 these
    // are 13, 15, 29 and 31.
    for (unsigned int extra : lockVariants) {
        if (on)
            XGrabKey(dpy, static_cast<int>(grab.keycode), grab.modifiers | extra, root, False, GrabModeAsync,
                     GrabModeAsync);
        else
            XUngrabKey(dpy, static_cast<int>(grab.keycode), grab.modifiers | extra, root);
    }
    // Waits until the server has handled the requests, so their errors arrive inside the caller's
    // trap.
    XSync(dpy, False);
}

bool VornGlobalHotkeyManager::grabInUse(const Grab& grab) const {
    for (const auto& [id, registration] : registrations_)
        if (registration.grab == grab) return true;
    return false;
}

std::optional<std::uint32_t> VornGlobalHotkeyManager::registerHotkey(VornHotkeyDescriptor descriptor,
                                                                     std::function<void()> action) {
    // Taken before any check, so a failed attempt uses up its id too.
    const std::uint32_t id = nextID_++;
    const auto grab = grabFor(descriptor);
    if (!grab) return std::nullopt;
    // A combination already held here needs no second grab, just another entry.
    if (!grabInUse(*grab)) {
        // A combination another program holds makes the grab fail asynchronously; catch it here.
        gdk_x11_display_error_trap_push(GDK_DISPLAY(gdkDisplay_));
        setGrabbed(*grab, true);
        if (gdk_x11_display_error_trap_pop(GDK_DISPLAY(gdkDisplay_)) != 0) {
            // Undo the variants that did succeed, so nothing stays half grabbed.
            gdk_x11_display_error_trap_push(GDK_DISPLAY(gdkDisplay_));
            setGrabbed(*grab, false);
            gdk_x11_display_error_trap_pop_ignored(GDK_DISPLAY(gdkDisplay_));
            return std::nullopt;
        }
    }
    registrations_.emplace(id, Registration{*grab, std::move(action)});
    return id;
}

void VornGlobalHotkeyManager::unregister(std::uint32_t id) {
    const auto it = registrations_.find(id);
    if (it == registrations_.end()) return;
    // Copied because erasing the entry destroys the original.
    const Grab grab = it->second.grab;
    registrations_.erase(it);
    // Checked after the erase, so the entry being removed does not count; another registration of
    // the same combination keeps the grab alive.
    if (grabInUse(grab)) return;
    gdk_x11_display_error_trap_push(GDK_DISPLAY(gdkDisplay_));
    setGrabbed(grab, false);
    gdk_x11_display_error_trap_pop_ignored(GDK_DISPLAY(gdkDisplay_));
}

void VornGlobalHotkeyManager::unregisterAll() {
    while (!registrations_.empty()) unregister(registrations_.begin()->first);
}

int VornGlobalHotkeyManager::handleXEvent(void*, void* event, void* self) {
    auto* manager = static_cast<VornGlobalHotkeyManager*>(self);
    const auto* xevent = static_cast<XEvent*>(event);
    if (xevent->type != KeyPress) return FALSE;
    // Lock bits are dropped to match the stored form: with Num Lock on, state 29 becomes 13.
    const Grab pressed{xevent->xkey.keycode, xevent->xkey.state & ~(LockMask | Mod2Mask)};
    bool handled = false;
    // No early exit, as several registrations may share the combination and each one's action is
    // posted.
    for (const auto& [id, registration] : manager->registrations_) {
        if (!(registration.grab == pressed)) continue;
        handled = true;
        // Runs after the event is handled, and only if the hot key is still registered then.
        MainThread::post([manager, alive = std::weak_ptr<bool>(manager->alive_), id = id] {
            // Must come before the manager is touched, since the raw pointer may dangle by then.
            if (alive.expired()) return;
            const auto it = manager->registrations_.find(id);
            if (it != manager->registrations_.end() && it->second.action) it->second.action();
        });
    }
    // TRUE stops GDK from processing the key press further; other events pass on as usual.
    return handled ? TRUE : FALSE;
}

}  // namespace vorn
