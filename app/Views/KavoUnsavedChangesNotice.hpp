#pragma once

#include "app/Views/KavoFooterNotice.hpp"

namespace vorn {

// The window's changes that are not on disk, one row each at the foot of the window: a save the disk refused,
// which file and why, until it lands; and a change another program's write of the file overtook, until the user
// dismisses it.
class KavoUnsavedChangesNotice : public KavoFooterNotice {
public:
    KavoUnsavedChangesNotice(KavoWindowPresentation& presentation, const Published<VornLanguage>& language);

private:
    void fill(VornLanguage language) override;

    ScopedConnection changesChanged_;
};

}  // namespace vorn
