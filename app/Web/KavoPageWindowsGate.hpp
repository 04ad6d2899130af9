#pragma once

#include <vector>

#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;

namespace vorn {

// The windows the pages open, their dialogs and sign-in windows, shown only while the main window takes
// requests (not under the privacy lock): one asked for meanwhile waits, hidden, and those on screen when it
// stops leave it until it takes requests again. A page waits for its dialog's answer all the while.
class KavoPageWindowsGate {
public:
    KavoPageWindowsGate() = default;
    ~KavoPageWindowsGate();
    KavoPageWindowsGate(const KavoPageWindowsGate&) = delete;
    KavoPageWindowsGate& operator=(const KavoPageWindowsGate&) = delete;

    // Follows `windowTakesRequests`; unset, windows show as they are asked for. Changing what it follows shows or
    // hides nothing by itself.
    void follow(const Published<bool>* windowTakesRequests);
    // Shows `window` now, or once the main window takes requests; it is forgotten when it is destroyed.
    void show(GtkWindow* window);

private:
    bool open() const { return !windowTakesRequests_ || windowTakesRequests_->get(); }
    void followed(bool takesRequests);
    static void destroyed(GtkWidget* window, void* gate);

    const Published<bool>* windowTakesRequests_ = nullptr;
    ScopedConnection followed_;
    std::vector<GtkWindow*> windows_;
};

}  // namespace vorn
