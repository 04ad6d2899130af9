#pragma once

#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "app/ViewModels/Contracts/KavoWindowPresentation.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The store's files the application could not read, one row each at the foot of the window until the
// user dismisses it: which file it was and where the copy is kept, with a button that shows the copy in
// the file manager. Shown only while there are any, and not under the privacy lock.
class KavoKeptAsideFilesNotice : public Gtk::Box {
public:
    KavoKeptAsideFilesNotice(KavoWindowPresentation& presentation, const Published<VornLanguage>& language);

    // What each row says, top to bottom.
    std::vector<std::string> texts() const;

private:
    void update();

    KavoWindowPresentation& presentation_;
    const Published<VornLanguage>& language_;
    std::vector<std::string> texts_;
    ScopedConnection filesChanged_;
    ScopedConnection languageChanged_;
    ScopedConnection lockChanged_;
};

}  // namespace vorn
