#pragma once

#include "app/Views/KavoFooterNotice.hpp"

namespace vorn {

// The store's files the application could not read, one row each at the foot of the window until the
// user dismisses it: which file it was and where the copy is kept, with a button that shows the copy in
// the file manager.
class KavoKeptAsideFilesNotice : public KavoFooterNotice {
public:
    KavoKeptAsideFilesNotice(KavoWindowPresentation& presentation, const Published<VornLanguage>& language);

private:
    void fill(VornLanguage language) override;

    ScopedConnection filesChanged_;
};

}  // namespace vorn
