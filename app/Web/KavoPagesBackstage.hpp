#pragma once

#include <memory>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GObject GObject;
typedef struct _GParamSpec GParamSpec;

namespace vorn {

// A window never shown, where the awake pages off the stage stand: the engine starts a page's media, and asks
// for its camera or microphone, only for a page in a window, so a page kept awake behind the stage could ask
// for nothing until it was selected. A page the stage lets go comes back here a main-loop turn later, once no
// other place took it. Main thread only.
class KavoPagesBackstage {
public:
    KavoPagesBackstage();
    ~KavoPagesBackstage();
    KavoPagesBackstage(const KavoPagesBackstage&) = delete;
    KavoPagesBackstage& operator=(const KavoPagesBackstage&) = delete;

    // Holds `page` whenever nothing else does, until it is let go.
    void keep(GtkWidget* page);
    // Lets go of `page`, and takes it out of the backstage if it stands there.
    void letGo(GtkWidget* page);

private:
    static void parentChanged(GObject* page, GParamSpec*, void* backstage);
    void takeInIfLoose(GtkWidget* page);

    GtkWindow* window_;
    GtkWidget* stand_;
    std::vector<GtkWidget*> kept_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
