#pragma once

#include <optional>
#include <string>

#include <gtkmm/window.h>

#include "app/Layout/KavoWindowSizing.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// Remembers the main window's size from one run to the next, in the user's preferences. A drag
// changes the size at every step, and each write replaces the preferences file with an fsync on
// the main thread: the size is written when the window is hidden and when this goes at quit, not
// at each change. A crash loses the size of that run.
class KavoWindowSizeMemory {
public:
    // The preference it is kept in, named after the application.
    static std::string defaultsKey();

    // Gives `window`, not yet shown, the remembered size, or one that fits its screen.
    explicit KavoWindowSizeMemory(Gtk::Window& window);
    // Writes a size not yet written.
    ~KavoWindowSizeMemory();
    KavoWindowSizeMemory(const KavoWindowSizeMemory&) = delete;
    KavoWindowSizeMemory& operator=(const KavoWindowSizeMemory&) = delete;

private:
    void restore();
    void noteChange();
    void writeUnwritten();

    Gtk::Window& window_;
    std::optional<KavoWindowSize> written_;
    std::optional<KavoWindowSize> unwritten_;
    ScopedConnection widthChanged_;
    ScopedConnection heightChanged_;
    ScopedConnection hidden_;
};

}  // namespace vorn
