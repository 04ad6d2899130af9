#pragma once

#include <gio/gio.h>

namespace vorn {

// Gives the heading and the body of every libadwaita message dialog of the process the word marks of
// `vornWrapAtWords` while it lives: those labels are libadwaita's own, made by no code of ours, so no caller
// could mark them, and a dialog forgotten would break a Korean word between its syllables ("실행할 / 까요?").
class VornMessageDialogWordWraps {
public:
    VornMessageDialogWordWraps();
    ~VornMessageDialogWordWraps();
    VornMessageDialogWordWraps(const VornMessageDialogWordWraps&) = delete;
    VornMessageDialogWordWraps& operator=(const VornMessageDialogWordWraps&) = delete;

private:
    GListModel* toplevels_;
    gulong added_ = 0;
};

}  // namespace vorn
