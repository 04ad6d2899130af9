#pragma once

#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "app/ViewModels/Contracts/KavoWindowPresentation.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// A notice at the foot of the window about the store: one row for each thing it tells, a warning sign and what it
// says, worded again when the language changes. Shown only while it tells anything, and not under the privacy lock:
// the lock screen shows nothing of the store, and nothing of it opens above the lock.
class KavoFooterNotice : public Gtk::Box {
public:
    // What each row says, top to bottom.
    std::vector<std::string> texts() const { return texts_; }

protected:
    KavoFooterNotice(KavoWindowPresentation& presentation, const Published<VornLanguage>& language,
                     std::string rowClass);

    // Adds the rows of what it tells now, in `language`.
    virtual void fill(VornLanguage language) = 0;
    // A row saying `text`, whose `unbroken` parts never break, for the caller to add its buttons to.
    Gtk::Box& addRow(std::string text, const std::vector<std::string>& unbroken);
    // Makes the rows again; a subclass calls it once made and whenever what it tells changed.
    void update();

    KavoWindowPresentation& presentation_;

private:
    const Published<VornLanguage>& language_;
    const std::string rowClass_;
    std::vector<std::string> texts_;
    ScopedConnection languageChanged_;
    ScopedConnection lockChanged_;
};

}  // namespace vorn
