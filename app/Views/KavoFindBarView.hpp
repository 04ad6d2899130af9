#pragma once

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include "app/ViewModels/Contracts/KavoFindInPage.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The find bar over the selected page: the query field (bound both ways to the view model's
// query, which searches as it changes; Enter and Shift+Enter step to the next and previous match),
// the "No match" note, the case toggle, previous and next, and close (also Escape while the bar is
// shown). It holds no state of its own.
class KavoFindBarView : public Gtk::Box {
public:
    KavoFindBarView(KavoFindInPage& findInPage, const Published<VornLanguage>& language);

    bool showsNoMatch() const { return result_.get_visible_child() == &noMatch_; }
    Gtk::Entry& field() { return field_; }

private:
    void showQuery();
    void showResult();
    void showCaseOption();
    void showTexts();
    Gtk::Button* iconButton(const std::string& symbol, double size, bool glass);

    KavoFindInPage& findInPage_;
    // The published language the texts follow.
    const Published<VornLanguage>& language_;
    Gtk::Entry field_;
    // "No match", or the room it takes left empty, so the bar keeps its size as results come and go.
    Gtk::Stack result_;
    Gtk::Box noResult_;
    Gtk::Label noMatch_;
    Gtk::Button caseToggle_;
    Gtk::Label caseLabel_{"Aa"};
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
