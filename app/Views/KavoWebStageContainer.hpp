#pragma once

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

namespace vorn {

// Mounts one borrowed web view so that it fills the container. The pool owns the web view; the
// container refers to it weakly, so the pool alone decides when a page goes away. Moving a page
// between containers re-parents the same web view without reloading it.
class KavoWebStageContainer : public Gtk::Widget {
public:
    KavoWebStageContainer();
    ~KavoWebStageContainer() override;

    // Shows `webView` (or nothing); calling it again with the mounted view does nothing.
    void display(GtkWidget* webView);
    GtkWidget* mountedWebView() const;

private:
    GWeakRef mounted_;
};

}  // namespace vorn
