#pragma once

#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "app/ViewModels/Needs/KavoAssistantPanelHost.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "kit/Design/VornFixedWidthBin.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoCountText;

// The main window's right drawer: two tabs, Feed and AI Chat, over the body of the panel mode the
// settings name. A tab shows the drawer on its panel and saves the settings. Held at `width`, whatever its
// texts would like.
class KavoRightDrawerView : public VornFixedWidthBin {
public:
    static constexpr int width = 292;

    // The parts of the workspace the tabs and the two panels use; the workspace view model
    // converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : feedDrawer(workspace), panels(workspace.windowPanels()), assistant(workspace.assistantPanelHost()) {}

        // Also what the tabs read: the language, the panel mode and the feed's count.
        KavoUnifiedFeedDrawerView::Needs feedDrawer;
        KavoWindowPanels panels;
        KavoAssistantPanelHost assistant;
    };

    explicit KavoRightDrawerView(const Needs& workspace);

    Gtk::Button& feedTab() { return feedTab_; }
    Gtk::Button& aiChatTab() { return aiChatTab_; }
    // The feed while the panel mode is the feed, else nothing.
    KavoUnifiedFeedDrawerView* feedView() const { return feed_; }
    Gtk::Widget* body() const { return body_; }

private:
    void refreshTabs();
    void refreshFeedCount();
    void refreshBody();

    Needs workspace_;
    Gtk::Box& column_ = *Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    Gtk::Box tabs_{Gtk::Orientation::HORIZONTAL, 4};
    Gtk::Button feedTab_;
    Gtk::Button aiChatTab_;
    std::string tabsKey_;
    KavoCountText* feedCount_ = nullptr;
    Gtk::Widget* body_ = nullptr;
    KavoUnifiedFeedDrawerView* feed_ = nullptr;
    Gtk::Widget* aiChat_ = nullptr;  // made when first shown, then kept
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
