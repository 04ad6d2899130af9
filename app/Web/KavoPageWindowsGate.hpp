#pragma once

#include <functional>
#include <vector>

#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkNativeDialog GtkNativeDialog;
typedef struct _GObject GObject;

namespace vorn {

// The windows the pages open, their dialogs, file choosers and sign-in windows. Each stands over the main
// window, whichever page asked, on the stage or not: transient for it, so that the window manager centres it
// there and keeps it in front. Each shows only while the main window takes requests (not under the privacy
// lock): one asked for meanwhile waits, hidden, and those on screen when it stops leave it until it takes
// requests again, then come back. A page waits for its dialog's answer all the while.
// A modal one (a dialog, a file chooser) is never covered by another page window: it shows at once, over what is
// there, and a window that is not modal (a sign-in window) waits, hidden, while one is up or waiting, since the
// main window takes no clicks until it is answered and the user must see why.
class KavoPageWindowsGate {
public:
    explicit KavoPageWindowsGate(const Published<bool>& windowTakesRequests);
    ~KavoPageWindowsGate();
    KavoPageWindowsGate(const KavoPageWindowsGate&) = delete;
    KavoPageWindowsGate& operator=(const KavoPageWindowsGate&) = delete;

    // Follows another `windowTakesRequests`, and shows or hides the windows by its value at once.
    void follow(const Published<bool>& windowTakesRequests);
    // The main window at the moment a page's window shows; until given, or while it gives none, they stand alone.
    void standOver(std::function<GtkWindow*()> mainWindow) { mainWindow_ = std::move(mainWindow); }
    // Shows `window` now, or once the main window takes requests and no modal one is up; it is forgotten when it
    // is destroyed.
    void show(GtkWindow* window);
    // The same for a desktop's file chooser, always modal; it is forgotten once answered or finalised.
    void show(GtkNativeDialog* chooser);

private:
    bool takesRequests() const { return windowTakesRequests_->get(); }
    GtkWindow* mainWindow() const { return mainWindow_ ? mainWindow_() : nullptr; }
    bool modalWaits() const;
    void present(GtkWindow* window) const;
    void present(GtkNativeDialog* chooser) const;
    // Shows what may show now: the modal ones, and the others once none is left.
    void presentWaiting();
    void followed(bool takesRequests);
    static void destroyed(GtkWidget* window, void* gate);
    void forget(GtkNativeDialog* chooser);
    static void answered(GtkNativeDialog* chooser, int response, void* gate);
    static void finalised(void* gate, GObject* chooser);

    const Published<bool>* windowTakesRequests_;
    ScopedConnection followed_;
    std::function<GtkWindow*()> mainWindow_;
    std::vector<GtkWindow*> windows_;
    std::vector<GtkNativeDialog*> choosers_;
};

}  // namespace vorn
