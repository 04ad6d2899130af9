/*
 * Gives the window its starting size and stores the last one for the next run. restore takes the
 * saved size or works one out, noteChange records each resize in memory, and writeUnwritten stores
 * it on hide or destruction. written_ is the size the preferences are known to hold and unwritten_
 * one still to be stored, so an unchanged size causes no write.
 */
#include "app/App/KavoWindowSizeMemory.hpp"

#include <gdkmm/monitor.h>

#include <string>
#include <utility>

#include "core/Services/KavoApplicationID.hpp"
#include "kit/System/VornUserDefaults.hpp"

namespace vorn {

namespace {

// Takes the first monitor in the list, since a window not yet shown is on none. An empty list
// gives no size, and the caller passes that on.
std::optional<KavoWindowSize> monitorSize(Gtk::Window& window) {
    auto display = window.get_display();
    auto monitors = display->get_monitors();
    if (monitors->get_n_items() == 0) return std::nullopt;
    auto monitor = std::dynamic_pointer_cast<Gdk::Monitor>(monitors->get_object(0));
    if (!monitor) return std::nullopt;
    Gdk::Rectangle area;
    monitor->get_geometry(area);
    return KavoWindowSize{area.get_width(), area.get_height()};
}

// An absent value, one of another shape or a side that is not an integer all count as nothing
// saved.
std::optional<KavoWindowSize> savedSize() {
    const auto saved = VornUserDefaults::standard().value(KavoWindowSizeMemory::defaultsKey());
    if (!saved || !saved->is_object() || !saved->contains("width") || !saved->contains("height") ||
        !(*saved)["width"].is_number_integer() || !(*saved)["height"].is_number_integer())
        return std::nullopt;
    return KavoWindowSize{(*saved)["width"].get<int>(), (*saved)["height"].get<int>()};
}

}  // namespace

std::string KavoWindowSizeMemory::defaultsKey() { return std::string(kavoApplicationID) + ".mainWindow"; }

KavoWindowSizeMemory::KavoWindowSizeMemory(Gtk::Window& window) : window_(window) {
    // Runs before the handlers are connected, so setting the first size is not noted as a change.
    restore();
    widthChanged_ = window_.property_default_width().signal_changed().connect([this] { noteChange(); });
    heightChanged_ = window_.property_default_height().signal_changed().connect([this] { noteChange(); });
    hidden_ = window_.signal_hide().connect([this] { writeUnwritten(); });
}

KavoWindowSizeMemory::~KavoWindowSizeMemory() { writeUnwritten(); }

void KavoWindowSizeMemory::restore() {
    // The desktop places windows itself, so only the size is remembered.
    auto size = savedSize();
    if (size && !KavoWindowSizing::isStaleSavedSize(*size)) {
        written_ = size;
    } else {
        size = KavoWindowSizing::preferredInitialWindowSize(monitorSize(window_));
        // A size worked out here is not in the preferences yet, so it is stored even if the user
        // never resizes the window.
        unwritten_ = size;
    }
    window_.set_default_size(size->width, size->height);
}

void KavoWindowSizeMemory::noteChange() {
    int width = 0, height = 0;
    window_.get_default_size(width, height);
    // GTK reports -1 for a side that is not set, which is no size to remember.
    if (width <= 0 || height <= 0) return;
    const KavoWindowSize size{width, height};
    // Returning to the stored size cancels the pending write: with 1200 by 800 stored, a drag to
    // 1300 by 800 and back leaves nothing to do.
    unwritten_ = size == written_ ? std::nullopt : std::optional(size);
}

void KavoWindowSizeMemory::writeUnwritten() {
    if (!unwritten_) return;
    // Emptied as it is read, so a hide followed by destruction writes once. written_ changes only
    // when the write reports success.
    const auto size = *std::exchange(unwritten_, std::nullopt);
    if (VornUserDefaults::standard().set(defaultsKey(), {{"width", size.width}, {"height", size.height}}))
        written_ = size;
}

}  // namespace vorn
