#pragma once

namespace vorn {

// What the window's panels do beyond opening and closing one: the compact rail and the privacy lock,
// which closes whatever is open over the window. The workspace's `KavoWindowPanelCommands` implements it.
class KavoWindowPanelActions {
public:
    virtual ~KavoWindowPanelActions() = default;

    virtual void toggleCompactSidebar() = 0;
    virtual void lockPrivacy() = 0;
};

}  // namespace vorn
